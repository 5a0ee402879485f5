#pragma once
// A file downloaded onto this device.

#include <string>

namespace korvan {

// The file belongs to whoever received it; the downloader deletes it only when nobody took it.
struct DownloadedFile {
    explicit DownloadedFile(std::string path) : Path(std::move(path)) {}
    // The full path of the file.
    const std::string Path;
};

}  // namespace korvan
