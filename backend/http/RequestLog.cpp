/*
 * Builds the multi-line text that describes a failed request. FormatWebRequestError drives the
 * work: the URL goes through MaskedUrl, both header lists go through FormatHeaders and from there
 * to MaskedHeaderValue, and the answer body goes through MaskedBodyText. Each masking step swaps
 * just the value for the mask, so names and layout stay readable in the log. No state is kept
 * between calls.
 */
#include "backend/http/RequestLog.h"

#include <array>
#include <cctype>
#include <regex>

#include <fmt/format.h>

#include "platform/web/WebRequest.h"

namespace korvan {
namespace {

constexpr std::string_view kMask = "***";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, so a char above 127 has to
        // pass through unsigned char first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view ResultName(web::WebRequestResult result) {
    switch (result) {
        case web::WebRequestResult::InProgress: return "InProgress";
        case web::WebRequestResult::Success: return "Success";
        case web::WebRequestResult::ConnectionError: return "ConnectionError";
        case web::WebRequestResult::ProtocolError: return "ProtocolError";
        case web::WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value outside the listed enumerators; with no default label, a compiler
    // can still warn when a new enumerator lacks a case.
    return "Unknown";
}

std::string FormatHeaders(const web::HeaderList& headers) {
    std::string lines;
    for (const auto& [name, value] : headers) {
        // The break goes before every line but the first, so the block has no trailing newline and
        // an empty list gives an empty string.
        if (!lines.empty()) lines += "\n";
        lines += fmt::format("\t- {0}: {1}", name, MaskedHeaderValue(name, value));
    }
    return lines;
}

}  // namespace

// The whole value is dropped, scheme included: "authorization" with "Bearer abc" gives "***".
std::string MaskedHeaderValue(std::string_view name, std::string_view value) {
    static constexpr std::array<std::string_view, 3> secret = {"Authorization", "pincode", "Password"};
    for (auto candidate : secret) {
        if (EqualsIgnoringCase(name, candidate)) return std::string(kMask);
    }
    return std::string(value);
}

std::string MaskedUrl(std::string_view url) {
    const auto query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    const auto fragment = url.find('#', query);
    // Example: in "/a?x=1&refreshToken=abc#top" the "?" is at 2 and the "#" at 23, so rest is the
    // 20 characters between them and the result is "/a?x=1&refreshToken=***#top".
    std::string masked(url.substr(0, query + 1));
    std::string_view rest = url.substr(query + 1, fragment == std::string_view::npos ? url.npos : fragment - query - 1);
    bool first = true;
    while (true) {
        const auto end = rest.find('&');
        std::string_view pair = rest.substr(0, end);
        // A flag is needed because masked already holds the text up to "?", so its being empty
        // cannot mark the first pair.
        if (!first) masked += '&';
        first = false;
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos && EqualsIgnoringCase(pair.substr(0, equals), "refreshToken"))
            masked += std::string(pair.substr(0, equals + 1)) + std::string(kMask);
        else
            masked += pair;
        // Tested after the pair is appended, so the last pair is kept, and a trailing "&" survives
        // as one final empty pair.
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    if (fragment != std::string_view::npos) masked += url.substr(fragment);
    return masked;
}

std::string MaskedBodyText(std::string_view text) {
    // Compiled once, on first use. The value part steps over backslash escapes, so a quote escaped
    // inside a token does not end the match early and leave its tail in the log.
    static const std::regex token(R"re("(refresh_?token|access_?token)"(\s*):(\s*)"(?:[^"\\]|\\.)*")re",
                                  std::regex::icase);
    // $1 to $3 put back the member name and the spacing around the colon as they were received.
    return std::regex_replace(std::string(text), token, "\"$1\"$2:$3\"***\"");
}

std::string FormatWebRequestError(std::string_view type, const web::WebRequest& request) {
    // May be null; the text is then empty and the length 0.
    const auto* download = request.GetDownloadHandler();
    std::string text = fmt::format("api.{}({}) error: {}", type, MaskedUrl(request.Url()), request.Error());
    text += fmt::format("\n- response code: {0}", request.ResponseCode());
    text += "\n- method: " + request.Method();
    text += fmt::format("\n- result: {0}", ResultName(request.Result()));
    text += "\n- downloadhandler.error: ";
    text += "\n- downloadhandler.text: " + (download ? MaskedBodyText(download->Text()) : std::string());
    text += fmt::format("\n- downloadhandler.bytes.length: {0}", download ? download->Data().size() : 0);
    // Requests never wait for "100 Continue" (the web layer sends "Expect:" empty).
    text += fmt::format("\n- useHttpContinue: {0}", false);
    text += "\n- response headers:\n" + FormatHeaders(request.ResponseHeaders());
    text += "\n- request headers:\n" + FormatHeaders(request.RequestHeaders());
    return text;
}

}  // namespace korvan
