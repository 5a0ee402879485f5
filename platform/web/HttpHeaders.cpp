/*
 * Compares header names without regard to case and looks values up by scanning the whole list,
 * since a name may occur more than once.
 */
#include "platform/web/HttpHeaders.h"

#include <algorithm>
#include <cctype>

namespace korvan::web {

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    // Names of different length never match, and taking unsigned char keeps bytes above 127 valid
    // for tolower.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name) {
    std::optional<std::string> found;
    for (const auto& [key, value] : headers) {
        if (!HeaderNameEquals(key, name)) continue;
        if (found)
            *found += ", " + value;
        else
            found = value;
    }
    return found;
}

}  // namespace korvan::web
