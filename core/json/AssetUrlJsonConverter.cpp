/*
 * Splits a URL by hand into views of the caller's text and joins the parts again in one normal
 * form. ReadValue picks out the JSON values worth cleaning and passes them to CleanUrl, which
 * checks scheme, host and port in turn and returns the input untouched at the first part that does
 * not fit. The new string is assembled only after these checks, with path and query going through
 * Normalise.
 */
#include "core/json/AssetUrlJsonConverter.h"

#include <algorithm>
#include <cctype>


namespace korvan {
namespace {

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool IsSubDelimiter(unsigned char c) {
    return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
           c == ';' || c == '=';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes an unsigned byte so that the shift gives an index from 0 to 15 even for non-ASCII text; a
// blank (0x20) becomes "%20".
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0xF];
}

// Keeps what a path or query may hold as it is, escapes what it may not (blanks, non-ASCII, ...),
// and in the query also decodes escapes of unreserved characters.
std::string Normalise(std::string_view part, bool decodeUnreserved) {
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        const auto c = static_cast<unsigned char>(part[i]);
        if (c == '%') {
            // The bounds checks turn a cut-off escape into -1: "%4" at the end has no low digit,
            // so its percent sign is itself escaped, giving "%254".
            const int high = i + 1 < part.size() ? HexValue(part[i + 1]) : -1;
            const int low = i + 2 < part.size() ? HexValue(part[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                const auto decoded = static_cast<unsigned char>(high * 16 + low);
                // In a query "%41" gives 4 * 16 + 1 = 65 and becomes "A", while "%26" stays, since
                // a bare "&" would split a parameter.
                if (decodeUnreserved && IsUnreserved(decoded)) {
                    out += static_cast<char>(decoded);
                } else {
                    out.append(part.substr(i, 3));
                }
                i += 2;
            } else {
                AppendEscaped(out, c);  // a lone "%"
            }
        } else if (IsUnreserved(c) || IsSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '?') {
            out += static_cast<char>(c);
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::string AssetUrlJsonConverter::CleanUrl(std::string_view url) {
    const std::string unchanged(url);
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return unchanged;
    }
    const std::string_view scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        })) {
        return unchanged;
    }
    if (url.substr(colon, 3) != "://") return unchanged;

    std::string_view rest = url.substr(colon + 3);
    // With no delimiter the search gives npos; the minimum brings it down to the length, as
    // remove_prefix past the end is undefined.
    const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    rest.remove_prefix(authorityEnd);
    // The last "@" ends the user part, so an earlier one inside it is dropped too.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return unchanged;
        // The colons inside a bracketed IPv6 host must not be taken for the port separator, so the
        // port is looked for only after the bracket.
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return unchanged;
            port = after.substr(1);
        }
    } else if (const auto portColon = authority.rfind(':'); portColon != std::string_view::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    // An empty port passes all_of, so "host:" is accepted and loses its colon below.
    if (host.empty() || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return unchanged;
    }

    const auto fragment = rest.find('#');
    // Cut before looking for "?", because one inside the fragment does not start a query.
    if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    const auto question = rest.find('?');
    const std::string_view path = rest.substr(0, question);
    const std::string_view query = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);

    const std::string lowerScheme = Lower(scheme);
    // Ports are compared as text: under http "80" is dropped but "080" stays.
    const bool defaultPort = (lowerScheme == "http" && port == "80") || (lowerScheme == "https" && port == "443");
    std::string cleaned = lowerScheme + "://" + Lower(host);
    if (!port.empty() && !defaultPort) cleaned += ":" + std::string(port);
    cleaned += path.empty() ? std::string("/") : Normalise(path, false);
    cleaned += "?" + Normalise(query, true);
    cleaned.erase(cleaned.find_last_not_of('?') + 1);
    return cleaned;
}

std::string AssetUrlJsonConverter::ReadValue(const nlohmann::json& json, const std::string& existing,
                                             const JsonMapper&) const {
    if (!json.is_string()) return existing;
    const std::string& text = json.get_ref<const std::string&>();
    // A text that starts with "http" is not blank, so one test covers both.
    if (!text.starts_with("http")) return existing;
    return CleanUrl(text);
}

}  // namespace korvan
