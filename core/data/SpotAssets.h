#pragma once
// Small helpers the spot records share. Internal to core/data.

#include <cstdint>
#include <string>
#include <vector>

#include "core/extensions/StringExtensions.h"

namespace korvan::spot_assets {

// Appends (url, size) unless the URL is blank; true when it appended.
inline bool AppendIfPresent(const std::string& url, std::int64_t size, std::vector<std::string>& urls,
                            std::vector<std::int64_t>& sizes) {
    if (!StringExtensions::IsNotNullOrWhiteSpace(url)) return false;
    urls.push_back(url);
    sizes.push_back(size);
    return true;
}

// The first text when it is not empty, else the second (the older place of a URL or text).
inline const std::string& FirstNonEmpty(const std::string& preferred, const std::string& fallback) {
    return preferred.empty() ? fallback : preferred;
}

}  // namespace korvan::spot_assets
