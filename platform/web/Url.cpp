/*
 * Cuts an address into scheme, host and query by searching for separators, without checking the
 * remaining parts. Each function works alone on the text it is given and keeps no state. What
 * UrlQuery returns can go straight into ParseQuery, which leaves the unescaping to UrlEscape.
 */
#include "platform/web/Url.h"

#include <cctype>

#include "platform/web/UrlEscape.h"

namespace korvan::web {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string UrlScheme(std::string_view url) {
    const auto separator = url.find("://");
    return separator == std::string_view::npos ? std::string() : Lower(url.substr(0, separator));
}

std::optional<std::string> UrlHost(std::string_view url) {
    const auto separator = url.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    std::string_view authority = url.substr(separator + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last '@' ends the user part: a host can hold none, a password can.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // Colons inside the brackets belong to the address, so "[::1]:80" ends at ']' and gives
    // "[::1]".
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        authority = authority.substr(0, close + 1);
    } else {
        authority = authority.substr(0, authority.find(':'));
    }
    if (authority.empty()) return std::nullopt;
    return Lower(authority);
}

std::string_view UrlQuery(std::string_view url) {
    // The fragment goes first because it may hold a '?' itself. The result is a view into the
    // caller's text, which must outlive it.
    url = url.substr(0, url.find('#'));
    const auto question = url.find('?');
    return question == std::string_view::npos ? std::string_view() : url.substr(question + 1);
}

std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> parameters;
    while (!query.empty()) {
        const auto amp = query.find('&');
        std::string_view piece = query.substr(0, amp);
        // Moves on before the empty-piece check, or "&&" would loop forever.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (piece.empty()) continue;
        // Splitting comes before unescaping, and only at the first '=': "a=b%26c=d" gives "a" and
        // "b&c=d".
        const auto equals = piece.find('=');
        if (equals == std::string_view::npos)
            parameters.emplace_back(UnescapeQueryValue(piece), std::string());
        else
            parameters.emplace_back(UnescapeQueryValue(piece.substr(0, equals)), UnescapeQueryValue(piece.substr(equals + 1)));
    }
    return parameters;
}

}  // namespace korvan::web
