/*
 * Extracts a zip archive into a folder through libzip, in two passes. The first reads only the
 * directory: it checks each entry's name, adds up the declared sizes and collects the entries. The
 * second writes those entries to disk and counts the bytes as they come. Faults in the archive are
 * thrown as ZipUnpackError; one found in the second pass leaves the files written so far in place.
 */
#include "spots/gltf/ZipUnpacker.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <fmt/format.h>
#include <zip.h>

namespace korvan {

namespace {

// zip_discard closes the archive without writing anything back, which suits one that is only read.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Walks the path part by part, tracking its depth below the folder: "a/../b" goes 1, 0, 1 and
// passes, while "a/../../b" reaches -1 and fails. Empty parts and "." leave the depth alone, so a
// trailing slash is accepted.
bool ZipUnpacker::StaysInside(std::string_view entry) {
    if (entry.empty() || entry.front() == '/' || entry.front() == '\\') return false;
    // A colon is refused wherever it stands, which covers drives such as "C:". A backslash is
    // refused because Windows treats it as a separator, while the loop below splits on '/' alone.
    if (entry.find(':') != std::string_view::npos || entry.find('\\') != std::string_view::npos) return false;
    int depth = 0;
    std::size_t start = 0;
    while (start <= entry.size()) {
        std::size_t end = entry.find('/', start);
        if (end == std::string_view::npos) end = entry.size();
        const std::string_view part = entry.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

void ZipUnpacker::Unpack(const std::string& archivePath, const std::string& folder) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        // Copied into a string before zip_error_fini, which releases the error's own text.
        const std::string text = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw ZipUnpackError(fmt::format("the zip archive '{}' could not be opened: {}", archivePath, text));
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::uint64_t total = 0;
    std::vector<zip_stat_t> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            throw ZipUnpackError(fmt::format("the zip archive '{}' has an unreadable entry {}", archivePath, i));
        if (!StaysInside(stat.name))
            throw ZipUnpackError(
                fmt::format("the zip archive '{}' has the entry '{}', which leaves its folder", archivePath, stat.name));
        if (stat.valid & ZIP_STAT_SIZE) total += stat.size;
        if (total > kMaxUnpackedBytes)
            throw ZipUnpackError(fmt::format("the zip archive '{}' unpacks to more than {} bytes", archivePath,
                                             kMaxUnpackedBytes));
        // The name inside stat points into the open archive, so the collected entries are usable
        // only while archive lives.
        entries.push_back(stat);
    }

    namespace fs = std::filesystem;
    const fs::path root(folder);
    fs::create_directories(root);
    std::vector<char> buffer(1 << 16);
    std::uint64_t written = 0;
    for (const auto& stat : entries) {
        const std::string name = stat.name;
        // Joining a path that has a root would replace the folder instead of extending it;
        // relative_path() drops such a root.
        const fs::path target = root / fs::path(name).relative_path();
        // StaysInside has refused empty names, so back() has a character to read. A trailing slash
        // marks a directory entry, which has no content to copy.
        if (name.back() == '/') {
            fs::create_directories(target);
            continue;
        }
        // An archive need not list a directory before the files in it.
        fs::create_directories(target.parent_path());
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), stat.index, 0));
        if (!file)
            throw ZipUnpackError(fmt::format("the zip archive '{}': the entry '{}' could not be read: {}", archivePath,
                                             name, zip_strerror(archive.get())));
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) throw ZipUnpackError(fmt::format("the file '{}' could not be written", target.string()));
        for (;;) {
            const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
            if (read < 0)
                throw ZipUnpackError(fmt::format("the zip archive '{}': the entry '{}' is damaged: {}", archivePath,
                                                 name, zip_file_strerror(file.get())));
            if (read == 0) break;
            // The sizes in the directory may lie; the bytes really written count too.
            written += static_cast<std::uint64_t>(read);
            if (written > kMaxUnpackedBytes)
                throw ZipUnpackError(fmt::format("the zip archive '{}' unpacks to more than {} bytes", archivePath,
                                                 kMaxUnpackedBytes));
            out.write(buffer.data(), read);
        }
        // A failed write leaves the stream in its failed state, so this one check also catches
        // errors from the loop above, such as a full disk.
        if (!out.flush()) throw ZipUnpackError(fmt::format("the file '{}' could not be written", target.string()));
    }
}

}  // namespace korvan
