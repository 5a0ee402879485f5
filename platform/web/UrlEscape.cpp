/*
 * Turns text into its percent-escaped form and back, one byte at a time, with no knowledge of
 * UTF-8. Both escapers share one loop and differ in how they write a space, so the unescaper,
 * which reads "+" as a space, fits query text and not path segments.
 */
#include "platform/web/UrlEscape.h"

namespace korvan::web {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string Escape(std::string_view text, bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes above 0x7F index kHex correctly: 0xC3 gives 12 and 3, written "%C3".
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string EscapePathSegment(std::string_view text) {
    // "." and ".." are left as they are by the rule above, yet every URL parser removes them as
    // dot segments, so the value would move the request to another path.
    if (text == "." || text == "..") return text.size() == 1 ? "%2E" : "%2E%2E";
    return Escape(text, false);
}

std::string EscapeQueryValue(std::string_view text) { return Escape(text, true); }

std::string UnescapeQueryValue(std::string_view text) {
    // Gives a digit's value, or -1 for any other character.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            // For "%2B" this is 2 * 16 + 11 = 43, a '+'. The result is not read again, so "%2541"
            // ends as "%41".
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace korvan::web
