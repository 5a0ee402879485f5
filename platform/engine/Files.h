#pragma once
// The device's files and folders: existence, whole-file reads, atomic replacement of stored files,
// moving, deleting, folders and free space. Any thread; paths are plain file-system paths.
//
// Every failure is a std::runtime_error whose text says what could not be done, names the path
// and gives the reason, e.g. "Unable to write data to /x/y: No space left on device".

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvan::engine {

class Files {
public:
    // True for an existing regular file (following links); false for folders and anything else.
    static bool Exists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // The size of an existing regular file in bytes.
    static int64_t Length(const std::string& path);

    static std::string ReadAllText(const std::string& path);
    static std::vector<uint8_t> ReadAllBytes(const std::string& path);

    // Writes a temporary file beside `path` and renames it over `path`, so a reader sees the old
    // or the new content, never a part. Creates missing folders. On failure the old content is
    // untouched and no temporary file is left.
    static void WriteAllTextAtomically(const std::string& path, const std::string& text);
    static void WriteAllBytesAtomically(const std::string& path, std::span<const uint8_t> bytes);

    // Moves a file to `to`, replacing a file there, creating missing folders. Within one file
    // system the move is a rename (atomic); across file systems the file is copied beside `to`,
    // renamed over it and the source deleted.
    static void Move(const std::string& from, const std::string& to);
    // Copies a file to `to` atomically (as WriteAllBytesAtomically), replacing a file there.
    static void Copy(const std::string& from, const std::string& to);

    // Deletes a file (not a folder); false when there was none.
    static bool Delete(const std::string& path);
    // Deletes a file without a word: for temporary files, whose removal may fail harmlessly.
    static void DeleteQuietly(const std::string& path) noexcept;

    // Creates a folder and its missing parents; an existing folder is fine.
    static void CreateDirectory(const std::string& path);
    // Deletes a folder with all it holds; false when there was none.
    static bool DeleteDirectory(const std::string& path);
    // The regular files directly in `folder` whose names end in `suffix` (all when empty), as
    // full paths sorted by name; none when the folder does not exist.
    static std::vector<std::string> GetFiles(const std::string& folder, const std::string& suffix = {});

    // Bytes this program may still write on the volume that holds `path` (an existing file or
    // folder, or the nearest existing folder above it).
    static int64_t FreeSpace(const std::string& path);
};

}  // namespace korvan::engine
