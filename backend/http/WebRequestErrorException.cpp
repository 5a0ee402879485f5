/*
 * Takes what an error report needs out of a finished request when the exception is made. The
 * constructor fills the fields first and composes the what() text from them last, so what() only
 * hands out a stored string.
 */
#include "backend/http/WebRequestErrorException.h"

#include "platform/di/TypeName.h"
#include "platform/web/WebRequest.h"

namespace korvan {

WebRequestErrorException::WebRequestErrorException(std::shared_ptr<const web::WebRequest> request)
    : request_(std::move(request)) {
    if (request_) {
        rawErrorMessage_ = request_->Error();
        responseHeaders_ = request_->ResponseHeaders();
        statusCode_ = static_cast<HttpStatusCode>(request_->ResponseCode());
        if (request_->GetDownloadHandler()) {
            // A body that cannot be read as text must not replace the web error with another
            // exception, so the failure's type and message stand in for the text.
            try {
                text_ = request_->Text();
            } catch (const std::exception& error) {
                text_ = di::TypeName(typeid(error)) + ": " + error.what();
            }
        }
        hasResponse_ = request_->ResponseCode() != 0;
    }
    // Has to stay last, since ToString() reads rawErrorMessage_ and text_.
    what_ = ToString();
}

std::string WebRequestErrorException::ToString() const {
    if (!text_ || text_->empty()) return rawErrorMessage_;
    return rawErrorMessage_ + " " + *text_;
}

}  // namespace korvan
