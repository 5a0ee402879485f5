/*
 * Runs HTTP requests for one endpoint, one at a time, in two halves. The builder calls only store
 * values; Send turns a snapshot of them into a Routine, and repeated calls of Update send it, wait
 * for it and end it with a callback or an exception. An error raised while building the engine
 * request is kept in the routine, so it surfaces from Update and not from Get or Post. The two
 * halves share the routine and the abort flag, and an accepted Send sets both anew.
 */
#include "spots/ai-avatar/AIWebRequest.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/web/UrlEscape.h"

namespace korvan::ai {

namespace {

const char* MethodName(WebRequest::HTTPMethods method) {
    switch (method) {
        case WebRequest::HTTPMethods::GET: return "GET";
        case WebRequest::HTTPMethods::POST: return "POST";
        case WebRequest::HTTPMethods::PUT: return "PUT";
        case WebRequest::HTTPMethods::DELETE: return "DELETE";
    }
    return "GET";
}

// Not empty after trimming white space, and free of control characters.
bool IsHeaderText(const std::string& text) {
    // The loop reads unsigned char because isspace is undefined for negative values, which bytes
    // from 0x80 up would be as signed char. Those bytes pass; a tab or line break anywhere refuses
    // the text, and blanks alone leave this false.
    bool visible = false;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
        if (!std::isspace(c)) visible = true;
    }
    return visible;
}

// A replaced entry keeps its old place, so entries go out in the order in which their names were
// first set.
void SetOrReplace(std::vector<std::pair<std::string, std::string>>& list, const std::string& key, std::string value) {
    for (auto& [name, existing] : list) {
        if (name == key) {
            existing = std::move(value);
            return;
        }
    }
    list.emplace_back(key, std::move(value));
}

}  // namespace

// Members are initialised in the order the struct declares them, whatever this list says: data
// must copy the body before text moves it away, and size reads the finished data. Reordering those
// fields would break this.
WebResult::WebResult(std::string body) : data(body.begin(), body.end()), text(std::move(body)), size(data.size()) {
    try {
        object = nlohmann::json::parse(text);
    } catch (const std::exception&) {
        // An empty body also ends up here, as it is not valid JSON.
        object.reset();
    }
}

void Form::AddField(std::string name, std::string_view value) {
    sections_.push_back(web::MultipartFormSection::Field(std::move(name), value));
}

void Form::AddBinaryData(std::string name, std::vector<std::uint8_t> data, std::string fileName, std::string mimeType) {
    sections_.push_back(web::MultipartFormSection::File(std::move(name), std::move(data), std::move(fileName),
                                                        std::move(mimeType)));
}

bool Form::HasFiles() const {
    return std::any_of(sections_.begin(), sections_.end(),
                       [](const web::MultipartFormSection& section) { return !section.FileName.empty(); });
}

std::string Form::UrlEncoded() const {
    std::string out;
    for (const auto& section : sections_) {
        // Each part adds at least an "=", so out is empty only before the first one. Fields a=1
        // and b=2 give "a=1&b=2".
        if (!out.empty()) out += '&';
        out += web::EscapeQueryValue(section.Name) + "=" +
               web::EscapeQueryValue(std::string_view(reinterpret_cast<const char*>(section.Data.data()), section.Data.size()));
    }
    return out;
}

WebRequest& WebRequest::OnComplete(std::function<void(const WebResult&)> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

WebRequest& WebRequest::Header(const std::string& key, std::string value) {
    SetOrReplace(requestHeaders_, key, std::move(value));
    return *this;
}

WebRequest& WebRequest::Param(const std::string& key, std::string value) {
    SetOrReplace(queryParameters_, key, std::move(value));
    return *this;
}

WebRequest& WebRequest::Payload(ai::Payload payload) {
    payload_ = std::move(payload);
    return *this;
}

WebRequest& WebRequest::Bearer(std::string token) {
    bearerToken_ = std::move(token);
    return *this;
}

WebRequest& WebRequest::Timeout(double seconds) {
    // Negative values and NaN both fail the test and become 0.
    timeout_ = seconds > 0 ? seconds : 0;
    return *this;
}

std::string WebRequest::Url() const {
    std::string url = address_;
    for (size_t i = 0; i < queryParameters_.size(); ++i) {
        url += i == 0 ? "?" : "&";
        url += web::EscapeQueryValue(queryParameters_[i].first) + "=" + web::EscapeQueryValue(queryParameters_[i].second);
    }
    return url;
}

void WebRequest::Send(HTTPMethods method) {
    const double now = engine::Runtime::Current().RealtimeSinceStartup();
    const auto last = endPointCallTime_.find(address_);
    // A refused call does not move the stored time and leaves a running routine alone. After a
    // send at 10.0 s, one at 10.3 s is dropped, but one at 10.5 s passes, since it is still
    // measured from 10.0 and 0.5 is not less than the limit.
    if (last != endPointCallTime_.end() && now - last->second < minimalTimeBetweenRequests) {
        Log::Warning("Request cancelled, time between calls is less than {} seconds.", minimalTimeBetweenRequests);
        return;
    }
    endPointCallTime_[address_] = now;
    isAborting_ = false;
    auto routine = std::make_unique<Routine>();
    routine->method = method;
    routine->description = Describe(method);
    try {
        routine->request = Build(method);
    } catch (...) {
        routine->buildError = std::current_exception();
    }
    // A routine that is still running is destroyed here and delivers nothing.
    routine_ = std::move(routine);
}

void WebRequest::Abort() {
    if (routine_) isAborting_ = true;
}

std::unique_ptr<web::WebRequest> WebRequest::Build(HTTPMethods method) const {
    const std::string url = Url();
    const Form* form = std::get_if<Form>(&payload_);
    web::Bytes body;
    // Without any payload the body is the JSON text null, so a POST or PUT still carries a valid
    // document. GET and DELETE do not use the body.
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&payload_)) body = *bytes;
    else if (const auto* json = std::get_if<JsonPayload>(&payload_)) body.assign(json->text.begin(), json->text.end());
    else if (!form) body = {'n', 'u', 'l', 'l'};

    std::unique_ptr<web::WebRequest> request;
    auto upload = [](web::Bytes data, const char* contentType) {
        auto handler = std::make_unique<web::UploadHandlerRaw>(std::move(data));
        // With a null type the handler keeps its own; for payloads other than forms the
        // Content-Type header is set further down.
        if (contentType) handler->SetContentType(contentType);
        return handler;
    };
    switch (method) {
        case HTTPMethods::POST:
            if (form && form->HasFiles()) {
                request = web::WebRequest::PostMultipart(url, form->Sections());
            } else if (form) {
                const std::string encoded = form->UrlEncoded();
                request = std::make_unique<web::WebRequest>(
                    url, "POST", upload(web::Bytes(encoded.begin(), encoded.end()), "application/x-www-form-urlencoded"),
                    std::make_unique<web::DownloadHandlerBuffer>());
            } else {
                request = std::make_unique<web::WebRequest>(url, "POST", upload(std::move(body), nullptr),
                                                            std::make_unique<web::DownloadHandlerBuffer>());
            }
            break;
        case HTTPMethods::PUT:
            if (form) {
                const std::string encoded = form->UrlEncoded();
                body.assign(encoded.begin(), encoded.end());
            }
            request = std::make_unique<web::WebRequest>(url, "PUT", upload(std::move(body), nullptr),
                                                        std::make_unique<web::DownloadHandlerBuffer>());
            break;
        case HTTPMethods::DELETE: request = web::WebRequest::Delete(url); break;
        case HTTPMethods::GET: request = web::WebRequest::Get(url); break;
    }
    if (!bearerToken_.empty()) request->SetRequestHeader("Authorization", "Bearer " + bearerToken_);
    // Forms are left out: a multipart body can only be split with the boundary named in its own
    // content type.
    if ((method == HTTPMethods::POST || method == HTTPMethods::PUT) && !form)
        request->SetRequestHeader("Content-Type", "application/json");
    for (const auto& [name, value] : requestHeaders_) {
        if (!IsHeaderText(name) || !IsHeaderText(value)) continue;
        try {
            request->SetRequestHeader(name, value);
        } catch (const std::invalid_argument&) {
            // A name the protocol does not allow is left out like an empty one.
        }
    }
    if (timeout_ > 0) request->SetTimeout(timeout_);
    return request;
}

// Called once by Send, so a later error names the url and payload as they were sent, even if the
// builder has changed since. JSON is quoted in full, bytes and forms only by their size.
std::string WebRequest::Describe(HTTPMethods method) const {
    std::string payload;
    if (const auto* json = std::get_if<JsonPayload>(&payload_)) payload = json->text;
    else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&payload_)) payload = fmt::format("{} bytes", bytes->size());
    else if (const auto* form = std::get_if<Form>(&payload_)) payload = fmt::format("form of {} parts", form->Sections().size());
    return "Address: " + Url() + ", Method: " + MethodName(method) + ", Payload: " + payload;
}

void WebRequest::Update() {
    if (!routine_) return;
    Routine& routine = *routine_;
    if (!routine.sent) {
        routine.sent = true;
        try {
            if (routine.buildError) std::rethrow_exception(routine.buildError);
            routine.request->SendWebRequest();
        } catch (...) {
            // With the routine dropped before the exception leaves, the next Update does nothing
            // instead of raising the same error again.
            routine_.reset();
            throw;
        }
        return;
    }
    // An abort takes two steps: the first passes it to the engine request and returns, the second
    // gets past this test through abortRequested even if the request never reports that it is
    // done.
    if (!routine.request->IsDone() && !routine.abortRequested) {
        if (isAborting_) {
            routine.request->Abort();
            routine.abortRequested = true;
        }
        return;
    }

    // The routine ends here, whatever the outcome; the callback may send this request again.
    std::unique_ptr<Routine> ended = std::move(routine_);
    // A request that finished before its abort was taken up ends here too, without callback or
    // error.
    if (isAborting_) {
        isAborting_ = false;
        return;
    }
    const web::WebRequest& request = *ended->request;
    const std::string& description = ended->description;
    switch (request.Result()) {
        case web::WebRequestResult::Success:
        case web::WebRequestResult::InProgress:
            if (onComplete_) {
                WebResult result(request.Text());
                // The callback may set another callback or send again, so it runs from a copy,
                // with the result already copied out. The reset destroys what request and
                // description refer to; neither may be used after it.
                auto callback = onComplete_;
                ended.reset();
                callback(result);
            }
            return;
        case web::WebRequestResult::ConnectionError:
            // The routine is already gone when this is thrown, so the owner may catch it and send
            // again.
            throw BlocksException_STUB("ConnectionError", "Connection Error: " + request.Error() + " " + description);
        case web::WebRequestResult::ProtocolError:
            throw BlocksException_STUB("ProtocolError", "HTTP Error: " + request.Error() + " " + description);
        case web::WebRequestResult::DataProcessingError:
            throw BlocksException_STUB("DataProcessingError", "Data Error: " + request.Error() + " " + description);
    }
}

}  // namespace korvan::ai
