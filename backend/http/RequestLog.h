#pragma once
// The diagnostic description of a failed request that builds defining LOG_API_RESPONSES write to
// the log. Secrets never reach it: the "Authorization", "pincode" and "Password" headers, a
// "refreshToken" query value and token members of a JSON answer are replaced by "***".

#include <string>
#include <string_view>

namespace korvan {

namespace web {
class WebRequest;
}

// `type` names the call ("get", "post", ...); `request` is done.
std::string FormatWebRequestError(std::string_view type, const web::WebRequest& request);

// The masking steps, one per place a secret may show.
std::string MaskedHeaderValue(std::string_view name, std::string_view value);
std::string MaskedUrl(std::string_view url);
std::string MaskedBodyText(std::string_view text);

}  // namespace korvan
