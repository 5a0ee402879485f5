#pragma once
// Whole-file reads and atomic replacement of stored files.

#include <string>

namespace korvan::engine {

class Files {
public:
    // Fails with std::runtime_error naming the file and the reason.
    static std::string ReadAllText(const std::string& path);
    // Writes a temporary file beside `path` and renames it over `path`, so a reader sees the old
    // or the new content, never a part. Creates missing folders. Fails with std::runtime_error
    // naming the file and the reason; the old content is then untouched.
    static void WriteAllTextAtomically(const std::string& path, const std::string& text);
};

}  // namespace korvan::engine
