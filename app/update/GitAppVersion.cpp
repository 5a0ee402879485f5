/*
 * Reads the description by position: piece 0 is the tag, 1 the commit count, 2 the hash. Each
 * reader supplies its own default for a missing piece, so short or absent descriptions still give
 * a text.
 */
#include "app/update/GitAppVersion.h"

namespace korvan::app {

namespace {

// Keeps empty pieces: an empty text gives one empty piece, and "2.4-" gives "2.4" and "".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The fallback stands in for a missing piece only; an empty one is returned as it is.
std::string PartOr(const std::vector<std::string>& parts, std::size_t index, const char* fallback) {
    return index < parts.size() ? parts[index] : fallback;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the placeholder
    // can't loop.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::vector<std::string> GitAppVersion::GetSplitVersion() const {
    if (!version_) return {};
    return Split(*version_, '-');
}

std::string GitAppVersion::TagVersion() const {
    if (!version_) return "0.0";
    return version_->substr(0, version_->find('-'));
}

std::string GitAppVersion::GetBundleVersion() const {
    const auto parts = GetSplitVersion();
    const auto tag = Split(PartOr(parts, 0, "0.0.0"), '.');
    const std::string a = PartOr(tag, 0, "0");
    const std::string b = PartOr(tag, 1, "0");
    // "2.4-17-abcdef1" gives "2.4.17", while "2.4.1-17-abcdef1" gives "2.4.1" and leaves the
    // commits out.
    const std::string c = tag.size() >= 3 ? tag[2] : PartOr(parts, 1, "0");
    return a + "." + b + "." + c;
}

std::string GitAppVersion::GetFormattedVersion(const std::string& format) const {
    const auto parts = GetSplitVersion();
    std::string text = format;
    ReplaceAll(text, "{tag}", PartOr(parts, 0, "0.0"));
    ReplaceAll(text, "{tagcommits}", PartOr(parts, 1, "0"));
    ReplaceAll(text, "{buildcode}", buildCode_);
    ReplaceAll(text, "{hash}", PartOr(parts, 2, "0000000"));
    return text;
}

}  // namespace korvan::app
