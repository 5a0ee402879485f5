#pragma once
// `Web.create(url)`: a request object whose methods add query parameters, headers, a bearer token
// and a JSON body, and send it with GET, POST, PUT or DELETE. The answer reaches the optional
// onComplete callback as {data, text, size, object}, run for the engine whose script sent the
// request, with fresh budgets. Requests run over frames on the platform's HTTP client; disposing
// the module (space reset or unload) abandons those under way. Only http and https addresses are
// accepted. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/documentation/Documentation.h"

namespace korvan::blocks {

class WebModule final : public BlocksAPIBaseModule {
public:
    // The least real time, in seconds, between two sends of one request object to its address.
    static constexpr float minimalTimeBetweenRequests = 0.5f;
    enum class HTTPMethods : int32_t { GET = 0, POST = 1, PUT = 2, DELETE = 3 };

    // One send, as the request object hands it over.
    struct Request {
        HTTPMethods method = HTTPMethods::GET;
        std::string address;
        std::vector<std::pair<std::string, std::string>> queryParameters;  // in insertion order
        std::vector<std::pair<std::string, std::string>> requestHeaders;
        std::string bearerToken;
        std::optional<ScriptValue> payload;
    };

    static docs::BDModule GetDocumentation();
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override;

    // The address with its query: "?" and key=value pairs joined by "&", form-escaped.
    static std::string Address(const Request& request);
    // Whether `address` is an http or https URL.
    static bool IsWebAddress(std::string_view address);
    // Sends the request; `onComplete` gets the result on success. Failures are recorded as script
    // errors and logged.
    void Send(const Request& request, std::function<void(const ScriptValue& result)> onComplete);
    // {data: byte values, text, size, object: the text read as JSON, null when it is none}.
    static ScriptValue WebResult(std::string text);
};

}  // namespace korvan::blocks
