#pragma once
// One finished, failed web request: an HTTP error without a usable explanation, or (before the
// error handler maps it) any transport failure.

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "backend/http/HttpStatusCode.h"
#include "platform/web/HttpHeaders.h"

namespace korvan {

namespace web {
class WebRequest;
}

// Keeps the finished request it was made from (never one still in flight), so the error handler
// can read its answer. A value: copies share the request.
class WebRequestErrorException : public std::exception {
public:
    // Nothing set: no request, no status, no text.
    WebRequestErrorException() = default;
    // Fills everything from a request that is done.
    explicit WebRequestErrorException(std::shared_ptr<const web::WebRequest> request);

    const std::string& RawErrorMessage() const { return rawErrorMessage_; }
    // Whether the request got an HTTP status.
    bool HasResponse() const { return hasResponse_; }
    // The answer body; none when the request had no download handler.
    const std::optional<std::string>& Text() const { return text_; }
    HttpStatusCode StatusCode() const { return statusCode_; }
    const web::HeaderList& ResponseHeaders() const { return responseHeaders_; }
    const std::shared_ptr<const web::WebRequest>& Request() const { return request_; }

    // RawErrorMessage(), then " " and Text() when there is a text.
    std::string ToString() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::shared_ptr<const web::WebRequest> request_;
    std::string rawErrorMessage_;
    web::HeaderList responseHeaders_;
    bool hasResponse_ = false;
    HttpStatusCode statusCode_ = HttpStatusCode::None;
    std::optional<std::string> text_;
    std::string what_;
};

}  // namespace korvan
