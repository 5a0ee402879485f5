/*
 * Splits dotted text into integers and stores absent trailing components as -1, which ToString
 * leaves out. Parse relies on TryParse, and both end in the constructor, which keeps the rule that
 * a revision never stands without a build.
 */
#include "platform/engine/Version.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace korvan {

Version::Version(int major, int minor, int build, int revision)
    : major_(major), minor_(minor), build_(build), revision_(revision) {
    if (major < 0 || minor < 0) throw std::invalid_argument("version components must not be negative");
    if (build < 0) build_ = revision_ = -1;
    if (revision < 0) revision_ = -1;
}

std::optional<Version> Version::TryParse(std::string_view text) {
    std::vector<int> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find('.', start);
        auto piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int value = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars accepts a minus sign, stops at the first foreign character and reports
        // overflow in ec, so "1.-2", "1.2b" and "1..2" (an empty piece) all end here.
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    // Absent components become -1: "2.6" gives {2, 6, -1, -1}, which differs from "2.6.0".
    parts.resize(4, -1);
    return Version(parts[0], parts[1], parts[2], parts[3]);
}

Version Version::Parse(std::string_view text) {
    auto version = TryParse(text);
    if (!version) throw std::invalid_argument("'" + std::string(text) + "' is not a valid version");
    return *version;
}

std::string Version::ToString() const {
    std::string text = std::to_string(major_) + "." + std::to_string(minor_);
    if (build_ >= 0) text += "." + std::to_string(build_);
    if (revision_ >= 0) text += "." + std::to_string(revision_);
    return text;
}

}  // namespace korvan
