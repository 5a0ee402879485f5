/*
 * Walks a folder tree and returns the smallest path string among its .gltf files, so the answer
 * does not depend on the order in which the file system lists them.
 */
#include "spots/gltf/GltfFiles.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace korvan {

std::optional<std::string> FindFirstGltf(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // A failed type check skips just this entry: the increment that follows resets `error`
        // before the loop tests it.
        if (!it->is_regular_file(error)) continue;
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".gltf") found.push_back(it->path().string());
    }
    if (found.empty()) return std::nullopt;
    return *std::min_element(found.begin(), found.end());
}

}  // namespace korvan
