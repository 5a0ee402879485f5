/*
 * Takes urls apart by plain text search, without decoding or validating them. The steps build on
 * each other: the query is cut first, then the file name is taken, then its extension, which picks
 * the video type.
 */
#include "spots/assets/AssetDownloaderUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace korvan {
namespace {

std::string Lower(std::string text) {
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Searched in both directions; the extensions must be lower case, since GetVideoType lowers its
// input before comparing.
constexpr std::array<std::pair<std::string_view, VideoType>, 12> kVideoTypes{{
    {".asf", VideoType::ASF},
    {".avi", VideoType::AVI},
    {".dv", VideoType::DV},
    {".m4v", VideoType::M4V},
    {".mov", VideoType::MOV},
    {".mp4", VideoType::MP4},
    {".mpg", VideoType::MPG},
    {".mpeg", VideoType::MPEG},
    {".ogv", VideoType::OGV},
    {".vp8", VideoType::VP8},
    {".webm", VideoType::WEBM},
    {".wmv", VideoType::WMV},
}};

}  // namespace

std::string VideoTypeExtensions::ToFileExtension(VideoType type) {
    for (const auto& [extension, known] : kVideoTypes)
        if (known == type) return std::string(extension);
    // Reached for UNKNOWN, which has no row in the table.
    return ".mp4";
}

std::string AssetDownloaderUtils::StripQueryFromUri(std::string_view uri) {
    // Without a "?" find gives npos, and substr then takes the whole text.
    return std::string(uri.substr(0, uri.find('?')));
}

std::string AssetDownloaderUtils::FileNameOf(std::string_view uri) {
    const std::string path = StripQueryFromUri(uri);
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AssetDownloaderUtils::ExtensionOf(std::string_view uri) {
    const std::string name = FileNameOf(uri);
    const auto dot = name.rfind('.');
    // "clips/intro.MP4?x=1" gives ".MP4"; a name ending in a dot, such as "intro.", gives none.
    return dot == std::string::npos || dot + 1 == name.size() ? std::string() : name.substr(dot);
}

VideoType AssetDownloaderUtils::GetVideoType(std::string_view uri) {
    const std::string extension = Lower(ExtensionOf(uri));
    for (const auto& [known, type] : kVideoTypes)
        if (known == extension) return type;
    return VideoType::UNKNOWN;
}

bool AssetDownloaderUtils::IsWebUri(std::string_view uri) {
    const std::string start = Lower(std::string(uri.substr(0, 8)));
    return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

}  // namespace korvan
