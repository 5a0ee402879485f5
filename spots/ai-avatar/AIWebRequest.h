#pragma once
// The small request builder the AI service clients talk HTTP through: one WebRequest describes
// one endpoint (address, headers, query, bearer token, payload, completion callback) and runs a
// request routine that its owner advances one step per frame with Update.

#include <cstdint>
#include <functional>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/web/MultipartForm.h"
#include "platform/web/WebRequest.h"

namespace korvan::ai {

// The error a failed request raises: its message is the type, a space and the details.
class BlocksException_STUB : public std::runtime_error {
public:
    BlocksException_STUB(std::string blocksExceptionType, const std::string& message)
        : std::runtime_error(blocksExceptionType + " " + message), type_(std::move(blocksExceptionType)) {}
    // "ConnectionError", "ProtocolError" or "DataProcessingError".
    const std::string& Type() const { return type_; }

private:
    std::string type_;
};

// The outcome of a successful request.
struct WebResult {
    explicit WebResult(std::string body);

    std::vector<std::uint8_t> data;  // the body's bytes
    std::string text;                // the body as text
    std::size_t size = 0;            // the number of body bytes
    std::optional<nlohmann::json> object;  // the body parsed as JSON; none when it is not JSON
};

// A form payload: plain fields and file parts. Posted url-encoded, or as multipart form data when
// it holds a file part.
class Form {
public:
    void AddField(std::string name, std::string_view value);
    void AddBinaryData(std::string name, std::vector<std::uint8_t> data, std::string fileName,
                       std::string mimeType = {});
    const std::vector<web::MultipartFormSection>& Sections() const { return sections_; }
    bool HasFiles() const;
    // "name=value&..." with form escaping, for a form without files.
    std::string UrlEncoded() const;

private:
    std::vector<web::MultipartFormSection> sections_;
};

// An object to be sent as JSON, already serialised.
struct JsonPayload {
    std::string text;
};

using Payload = std::variant<std::monostate, Form, std::vector<std::uint8_t>, JsonPayload>;

// Main thread only. The routine does not run on its own: each Update advances it by one step,
// and callbacks and errors happen inside that call.
class WebRequest {
public:
    enum class HTTPMethods { GET = 0, POST = 1, PUT = 2, DELETE = 3 };

    // Seconds within which the same object may not send to the same address again.
    static constexpr float minimalTimeBetweenRequests = 0.5f;

    explicit WebRequest(std::string address) : address_(std::move(address)) {}
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Builder operations; each returns this request.
    WebRequest& OnComplete(std::function<void(const WebResult&)> callback);
    // Sets or replaces a header (letter case counts as in the name given). A name or value that
    // is empty after trimming, or holds control characters, is left out when sending.
    WebRequest& Header(const std::string& key, std::string value);
    WebRequest& Param(const std::string& key, std::string value);
    WebRequest& Payload(ai::Payload payload);
    WebRequest& Bearer(std::string token);
    // Time limit of each request in seconds (rounded up to whole seconds); 0: none.
    WebRequest& Timeout(double seconds);

    void Get() { Send(HTTPMethods::GET); }
    void Post() { Send(HTTPMethods::POST); }
    void Put() { Send(HTTPMethods::PUT); }
    void Delete() { Send(HTTPMethods::DELETE); }

    // Asks the running routine to stop: at its next step the engine request is aborted, and the
    // step after it ends without delivering anything. Without a running routine it does nothing,
    // so a later request is not cut short by an abort that came before it.
    void Abort();
    // Advances the routine by one step. A failed request raises its BlocksException_STUB from here.
    void Update();

    bool IsRunning() const { return routine_ != nullptr; }
    bool IsAborting() const { return isAborting_; }
    const std::string& Address() const { return address_; }
    // The url with the query parameters.
    std::string Url() const;

private:
    // The engine request is built when sending, so that changes to this object while the
    // routine runs (a later, throttled send) do not reach it; it goes out at the first step.
    struct Routine {
        HTTPMethods method;
        std::unique_ptr<web::WebRequest> request;
        std::exception_ptr buildError;  // raised at the first step
        std::string description;
        bool sent = false;
        bool abortRequested = false;  // the engine request was aborted
    };

    void Send(HTTPMethods method);
    std::unique_ptr<web::WebRequest> Build(HTTPMethods method) const;
    std::string Describe(HTTPMethods method) const;

    std::string address_;
    std::function<void(const WebResult&)> onComplete_;
    std::vector<std::pair<std::string, std::string>> queryParameters_;
    ai::Payload payload_;
    std::string bearerToken_;
    std::map<std::string, double> endPointCallTime_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    double timeout_ = 0;
    bool isAborting_ = false;
    std::unique_ptr<Routine> routine_;
};

// The common base of the AI service clients: the current request, advanced and aborted here.
class BaseRESTAPI {
public:
    virtual ~BaseRESTAPI() = default;
    virtual void Abort() {
        if (webRequest) webRequest->Abort();
    }
    // Called by the owner once per frame. The request is held for the step, as its callback may
    // build the next one.
    void Update() {
        if (auto current = webRequest) current->Update();
    }

    std::shared_ptr<WebRequest> webRequest;
};

}  // namespace korvan::ai
