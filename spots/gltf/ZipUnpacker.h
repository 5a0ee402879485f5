#pragma once
// Unpacking downloaded zip packages into a folder.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvan {

// What was wrong with an archive; the text names the archive and the fault.
class ZipUnpackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipUnpacker {
public:
    // Uncompressed bytes one archive may unpack to, so that a small hostile archive cannot fill
    // the disk.
    static constexpr std::uint64_t kMaxUnpackedBytes = 2ull << 30;

    // Unpacks every entry of `archive` below `folder`, keeping the entries' relative paths. Every
    // entry is checked before anything is written: an absolute path, a drive, or a ".." that
    // leaves the folder fails the whole archive with ZipUnpackError, as do a damaged archive and
    // one that unpacks to more than kMaxUnpackedBytes.
    static void Unpack(const std::string& archive, const std::string& folder);

    // True when `entry`, a path with '/' separators, stays inside the folder it is resolved against.
    static bool StaysInside(std::string_view entry);
};

}  // namespace korvan
