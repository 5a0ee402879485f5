#include "platform/native/Urls.h"

#include <cctype>

namespace korvan::native {

bool IsWebUrl(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || colon + 3 >= url.size()) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    // No blanks or control characters: an address with them is not one the browser should guess at.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace korvan::native
