/*
 * Reads, replaces, moves and deletes whole files through POSIX calls and std::filesystem, keeping
 * no state between calls. Writes and copies meet in ReplaceAtomically, which fills a temporary
 * beside the target, syncs it and renames it into place. Move tries a plain rename first and falls
 * back on Copy plus unlink when the two paths lie on different file systems. Failures are carried
 * as errno values to Fail, which turns them into one exception text with the action, the path and
 * the reason.
 */
#include "platform/engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace korvan::engine {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error("Unable to " + what + " " + path + ": " + std::strerror(error));
}

void CreateParentOf(const std::string& path) {
    const fs::path target(path);
    // A bare name such as "a.txt" has no parent part; it lands in the current folder, so there is
    // nothing to create.
    if (!target.has_parent_path()) return;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) Fail("create the folder of", path, error.value());
}

// The temporary must share the target's folder, because rename cannot cross file systems. For
// "/d/a" and process 42 the name is "/d/a.tmp42".
std::string TemporaryBeside(const std::string& path) { return path + ".tmp" + std::to_string(::getpid()); }

// Writes the bytes to a new temporary beside `path`, synced, and renames it over `path`.
void ReplaceAtomically(const std::string& path, const char* data, size_t size) {
    CreateParentOf(path);
    const std::string temporary = TemporaryBeside(path);
    // O_TRUNC empties a leftover of the same name. A newly created temporary gets at most mode
    // 0600, and the rename carries that mode over to `path`.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail("write data to", path, errno);
    size_t written = 0;
    int error = 0;
    while (written < size) {
        // write may take fewer bytes than asked, so the loop goes on from `written`: of 10 bytes
        // with 4 taken, the next call offers 6 from offset 4. An interrupted call is simply
        // repeated.
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on incomplete content.
    if (!error && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed even after a failure, but the first error is the one kept, since it
    // names the real cause.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    // The cause sits in `error` because unlink may overwrite errno.
    if (error) {
        ::unlink(temporary.c_str());
        Fail("write data to", path, error);
    }
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool Files::Exists(const std::string& path) { return !path.empty() && IsRegularFile(path); }

bool Files::DirectoryExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int64_t Files::Length(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) Fail("read the size of", path, errno);
    if (!S_ISREG(info.st_mode)) Fail("read the size of", path, EISDIR);
    return static_cast<int64_t>(info.st_size);
}

std::string Files::ReadAllText(const std::string& path) {
    // Opening a folder for reading can succeed on POSIX systems and fail only at the first read,
    // so folders are refused up front.
    if (DirectoryExists(path)) Fail("read", path, EISDIR);
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("read", path, errno);
    std::ostringstream text;
    text << in.rdbuf();
    // Only `in` is tested: for an empty file the insertion sets the fail bit on `text`, although
    // the empty result is correct.
    if (in.bad()) Fail("read", path, errno);
    return text.str();
}

std::vector<uint8_t> Files::ReadAllBytes(const std::string& path) {
    const std::string text = ReadAllText(path);
    // Each char is converted to its unsigned value, so a byte held as -1 comes out as 255.
    return {text.begin(), text.end()};
}

void Files::WriteAllTextAtomically(const std::string& path, const std::string& text) {
    ReplaceAtomically(path, text.data(), text.size());
}

void Files::WriteAllBytesAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    ReplaceAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Files::Move(const std::string& from, const std::string& to) {
    if (!IsRegularFile(from)) Fail("move", from, ENOENT);
    CreateParentOf(to);
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    // EXDEV alone means the paths are on different file systems; other errors would not be cured
    // by copying.
    if (errno != EXDEV) Fail("move " + from + " to", to, errno);
    Copy(from, to);
    // The source goes only after the copy is in place, so a failure here leaves both files.
    if (::unlink(from.c_str()) != 0) Fail("delete", from, errno);
}

void Files::Copy(const std::string& from, const std::string& to) {
    const std::string bytes = ReadAllText(from);
    ReplaceAtomically(to, bytes.data(), bytes.size());
}

bool Files::Delete(const std::string& path) {
    struct stat info {};
    // lstat looks at a link itself, so deleting a link to a folder removes the link and leaves the
    // folder alone.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        Fail("delete", path, errno);
    }
    if (S_ISDIR(info.st_mode)) Fail("delete", path, EISDIR);
    if (::unlink(path.c_str()) != 0) {
        // Someone else may have removed the file since lstat; that counts as nothing to delete.
        if (errno == ENOENT) return false;
        Fail("delete", path, errno);
    }
    return true;
}

void Files::DeleteQuietly(const std::string& path) noexcept {
    try {
        Delete(path);
    } catch (...) {
    }
}

void Files::CreateDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) Fail("create the folder", path, error.value());
    if (!DirectoryExists(path)) Fail("create the folder", path, ENOTDIR);
}

bool Files::DeleteDirectory(const std::string& path) {
    std::error_code error;
    // Links are not followed here: a link to a folder is refused with ENOTDIR, and its target
    // keeps its content.
    const auto status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return false;
    if (!fs::is_directory(status)) Fail("delete the folder", path, ENOTDIR);
    fs::remove_all(path, error);
    if (error) Fail("delete the folder", path, error.value());
    return true;
}

std::vector<std::string> Files::GetFiles(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> files;
    if (!DirectoryExists(folder)) return files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Compares the tail only: "a.json" with ".json" is checked from position 1. An empty
        // suffix matches every name.
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        if (IsRegularFile(it->path().string())) files.push_back(it->path().string());
    }
    // A listing that broke off midway is reported instead of returning a partial result.
    if (error) Fail("list the folder", folder, error.value());
    std::sort(files.begin(), files.end());
    return files;
}

int64_t Files::FreeSpace(const std::string& path) {
    fs::path probe = path.empty() ? fs::path(".") : fs::path(path);
    std::error_code error;
    // Climbs to something that exists: with only "/a" present, "/a/b/c" is probed as "/a/b" and
    // then "/a". The root is its own parent, which ends the loop there.
    while (!fs::exists(probe, error) && probe.has_parent_path() && probe != probe.parent_path())
        probe = probe.parent_path();
    struct statvfs info {};
    if (::statvfs(probe.c_str(), &info) != 0) Fail("read the free space of", path, errno);
    // Blocks open to unprivileged programs times the fragment size, widened before multiplying:
    // 1000 blocks of 4096 bytes give 4096000.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace korvan::engine
