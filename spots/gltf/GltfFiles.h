#pragma once
// Finding the glTF file of an unpacked package.

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

// The first "*.gltf" file (by path order) of `folder` and all its subfolders, or none.
std::optional<std::string> FindFirstGltf(const std::string& folder);

}  // namespace korvan
