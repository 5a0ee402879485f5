#pragma once
// Small file and url helpers of the glTF downloaders.

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

// The first "*.gltf" file (by path order) of `folder` and all its subfolders, or none.
std::optional<std::string> FindFirstGltf(const std::string& folder);

// `url` without its query ("?...") and fragment ("#...").
std::string StripQuery(std::string_view url);

}  // namespace korvan
