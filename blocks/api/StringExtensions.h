#pragma once
// Members added to every script text value: startsWith(searchString, offset) and
// FirstCharToUpper(). Installed in each engine's interpreter before its modules load.

namespace korvan::blocks {

// The script text that installs them.
const char* StringExtensionsScript();

}  // namespace korvan::blocks
