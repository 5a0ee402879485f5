#pragma once

#include <string>

namespace korvan::testing {

// The checkout the test binary was built from, so tests find testdata/ wherever they run. Each
// test binary defines it in a small file generated into its own build folder, which keeps every
// other test object free of build paths (and shared by the compiler cache between checkouts).
std::string SourceDir();

}  // namespace korvan::testing
