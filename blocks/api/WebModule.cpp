/*
 * Gives scripts a chainable web request and carries it out natively. The embedded script collects
 * parameters, headers, token, payload and callback in a closure, and each send passes them all to
 * the native object, which builds a Request for Send. Send turns that into a platform request
 * owned by the module's disposables, and its completion either logs an error or passes a result
 * object to the callback. Disposing the group drops pending requests, so a completion must first
 * find its request still held.
 */
#include "blocks/api/WebModule.h"

#include <cctype>

#include "blocks/BlocksAction.h"
#include "blocks/BlocksEngine.h"
#include "blocks/BlocksException.h"
#include "platform/engine/Log.h"
#include "platform/web/UrlEscape.h"
#include "platform/web/WebRequest.h"

namespace korvan::blocks {

namespace {

// The request object. Its settings live in the script; the native side checks the address, keeps
// the clock and sends.
constexpr const char* kWebScript = R"JS(
(function (global, native) {
  'use strict';
  function set(list, key, value) {
    key = String(key); value = String(value);
    for (var i = 0; i < list.length; i++) if (list[i][0] === key) { list[i][1] = value; return; }
    list.push([key, value]);
  }
  function create(url) {
    var address = String(url);
    native.check(address);
    var params = [], headers = [], token = '', payload, hasPayload = false, onComplete = null, sent = {};
    var request = {};
    function chain(name, body) {
      var f = function () { body.apply(null, arguments); return request; };
      request[name] = f;
      request[name.charAt(0).toUpperCase() + name.slice(1)] = f;
    }
    function method(name, code) {
      var f = function () {
        var now = native.now();
        if (sent.hasOwnProperty(address) && now - sent[address] < native.minimalTimeBetweenRequests()) {
          native.warn();
          return;
        }
        sent[address] = now;
        native.send(code, address, params, headers, token, hasPayload, hasPayload ? payload : null, onComplete);
      };
      request[name] = f;
      request[name.charAt(0).toUpperCase() + name.slice(1)] = f;
    }
    chain('onComplete', function (callback) { onComplete = typeof callback === 'function' ? callback : null; });
    chain('param', function (key, value) { set(params, key, value); });
    chain('payload', function (data) { payload = data; hasPayload = data !== undefined && data !== null; });
    chain('bearer', function (value) { token = value === undefined || value === null ? '' : String(value); });
    chain('header', function (key, value) { set(headers, key, value); });
    method('get', 0); method('post', 1); method('put', 2); method('delete', 3);
    return Object.freeze(request);
  }
  var web = {create: create, Create: create};
  Object.defineProperty(global, 'Web', {value: Object.freeze(web), writable: true, configurable: true});
})(this, this.__korvanWeb);
delete this.__korvanWeb;
)JS";

// Not empty after trimming blanks, and no control characters.
bool IsValidHeaderPart(std::string_view text) {
    bool blank = true;
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up could be negative: they would count as control
        // characters below and be invalid input for std::isspace.
        const auto u = static_cast<unsigned char>(c);
        // Tab, carriage return and line feed are all below 0x20, so they are refused here even in
        // the middle of a text.
        if (u < 0x20 || u == 0x7f) return false;
        if (!std::isspace(u)) blank = false;
    }
    // An empty text never enters the loop and is refused as blank.
    return !blank;
}

// The default covers GET and also any number outside the enum, since the send member casts the
// script's number without a range check.
const char* MethodName(WebModule::HTTPMethods method) {
    switch (method) {
    case WebModule::HTTPMethods::POST: return "POST";
    case WebModule::HTTPMethods::PUT: return "PUT";
    case WebModule::HTTPMethods::DELETE: return "DELETE";
    default: return "GET";
    }
}

// Reads the script's list of [key, value] arrays and keeps its order. Entries that are not exactly
// two strings are skipped, and a value that is no array gives an empty list.
std::vector<std::pair<std::string, std::string>> Pairs(const ScriptValue& list) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!list.is_array()) return pairs;
    for (const auto& pair : list)
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
            pairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    return pairs;
}

// The native half of the request object. The script receives it as an argument and then deletes
// the global name, so its functions keep using it through their closure. It refers to the module
// without owning it.
class WebNative final : public IBlocksAPIObject {
public:
    explicit WebNative(WebModule& module) : module_(module) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        return {
            {"check",
             [](HostCall& call) {
                 const std::string address = call.String(0);
                 // Runs inside Web.create, so a wrong address throws there and not at a later
                 // send. The quoted address is cut to 200 bytes to bound the message.
                 if (!WebModule::IsWebAddress(address))
                     throw ScriptThrow("Web requests reach only http:// and https:// addresses, not '" +
                                       address.substr(0, 200) + "'");
             }},
            {"now", [](HostCall& call) { call.ReturnNumber(rx::MainThread().RealtimeSinceStartup()); }},
            {"minimalTimeBetweenRequests",
             [](HostCall& call) { call.ReturnNumber(WebModule::minimalTimeBetweenRequests); }},
            {"warn",
             [](HostCall&) {
                 // The script has already dropped the call when it gets here. All four methods of
                 // one request object share the clock: after a get at 10.0 s, a post at 10.3 s is
                 // dropped, and one at 10.5 s goes out. A dropped call does not restart the
                 // interval.
                 Log::Warning("Request cancelled, time between calls is less than {} seconds.",
                              WebModule::minimalTimeBetweenRequests);
             }},
            {"send",
             [module = &module_](HostCall& call) {
                 // The argument positions mirror the native.send call in the script: method code,
                 // address, parameters, headers, token, payload flag, payload, callback. Both
                 // sides must change together.
                 WebModule::Request request;
                 request.method = static_cast<WebModule::HTTPMethods>(static_cast<int32_t>(call.Number(0)));
                 request.address = call.String(1);
                 request.queryParameters = Pairs(call.Value(2));
                 request.requestHeaders = Pairs(call.Value(3));
                 request.bearerToken = call.String(4);
                 // The flag decides, not the value: without it the payload stays an empty optional
                 // and no body is made.
                 if (call.Value(5) == true) request.payload = call.Value(6);
                 std::function<void(const ScriptValue&)> onComplete;
                 if (auto function = call.Function(7)) {
                     // Bound to the sending engine: the answer runs in its context with fresh budgets.
                     BlocksAction<ScriptValue> action([function](const ScriptValue& result) { function->Call({result}); },
                                                      module->blocksController());
                     // The action is captured by value, so the script function it wraps stays
                     // alive until the answer arrives.
                     onComplete = [action](const ScriptValue& result) {
                         try {
                             action.Invoke(result);
                         } catch (...) {
                             // The answer arrives long after the sending script call has returned,
                             // so an exception has no script caller to reach and is reported to
                             // the engine the action is bound to.
                             action.engine()->ReportError(std::current_exception());
                         }
                     };
                 }
                 // Without a script callback the function is empty, which Send tests before it
                 // builds or delivers a result.
                 module->Send(request, std::move(onComplete));
             }},
        };
    }

private:
    WebModule& module_;
};

// A request under way, held by the module's subscription group: disposing it aborts the request.
class PendingRequest final : public IDisposable {
public:
    explicit PendingRequest(std::unique_ptr<web::WebRequest> request) : request_(std::move(request)) {}
    // Leaves a null request behind, which the completion handler in Send takes as the sign that
    // the request was abandoned.
    void Dispose() override { request_.reset(); }
    web::WebRequest* request() const { return request_.get(); }

private:
    std::unique_ptr<web::WebRequest> request_;
};

}  // namespace

bool WebModule::IsWebAddress(std::string_view address) {
    std::string scheme;
    for (const char c : address.substr(0, address.find(':'))) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t colon = address.find(':');
    return colon != std::string_view::npos && (scheme == "http" || scheme == "https") &&
           address.substr(colon, 3) == "://" && address.size() > colon + 3;
}

std::string WebModule::Address(const Request& request) {
    std::string address = request.address;
    for (size_t i = 0; i < request.queryParameters.size(); ++i) {
        const auto& [key, value] = request.queryParameters[i];
        address += i == 0 ? "?" : "&";
        address += web::EscapeQueryValue(key) + "=" + web::EscapeQueryValue(value);
    }
    return address;
}

ScriptValue WebModule::WebResult(std::string text) {
    ScriptValue result = ScriptValue::object();
    ScriptValue data = ScriptValue::array();
    // The cast keeps bytes in 0 to 255: 0xE9 becomes 233 where a signed char would give -23.
    for (const char c : text) data.push_back(static_cast<uint8_t>(c));
    result["data"] = std::move(data);
    // Counts bytes, not characters, so a letter that takes two bytes in UTF-8 adds 2.
    result["size"] = text.size();
    // With exceptions turned off, text that is not JSON yields a discarded value instead of a
    // throw, and the next line turns that into null.
    ScriptValue object = ScriptValue::parse(text, nullptr, false);
    result["object"] = object.is_discarded() ? ScriptValue(nullptr) : std::move(object);
    // Moved last, because the bytes, the size and the parse above all read the text.
    result["text"] = std::move(text);
    return result;
}

void WebModule::Send(const Request& request, std::function<void(const ScriptValue& result)> onComplete) {
    // Once the module is disposed nothing is sent, and the callback is never called.
    if (disposables().IsDisposed()) return;
    const bool withBody = request.method == HTTPMethods::POST || request.method == HTTPMethods::PUT;
    std::unique_ptr<web::UploadHandler> upload;
    // A payload set on a GET or DELETE is ignored. The body is the payload's JSON form, so a plain
    // string is sent with its quotes.
    if (withBody && request.payload) upload = std::make_unique<web::UploadHandlerRaw>(request.payload->dump());
    auto sending = std::make_unique<web::WebRequest>(Address(request), MethodName(request.method), std::move(upload),
                                                     std::make_unique<web::DownloadHandlerBuffer>());
    if (!request.bearerToken.empty()) sending->SetRequestHeader("Authorization", "Bearer " + request.bearerToken);
    if (withBody) sending->SetRequestHeader("Content-Type", "application/json");
    // The script's own headers are applied after the two above, in the order their keys were first
    // set. One bad header is skipped and the request still goes out.
    for (const auto& [key, value] : request.requestHeaders) {
        if (!IsValidHeaderPart(key) || !IsValidHeaderPart(value)) continue;
        try {
            sending->SetRequestHeader(key, value);
        } catch (const std::invalid_argument&) {
            // not an HTTP header name: left out, as blank ones are
        }
    }

    auto pending = std::make_shared<PendingRequest>(std::move(sending));
    // The group becomes the owner before the request is sent, so a dispose at any later moment
    // finds it and aborts it.
    disposables().Add(pending);
    // The handler keeps only a weak pointer. A strong one could let the request keep itself alive
    // through its own completion handler after the group had let it go.
    std::weak_ptr<PendingRequest> weak = pending;
    pending->request()->SendWebRequest().OnCompleted(
        [this, weak, onComplete = std::move(onComplete)](web::WebRequest& answer) {
            auto held = weak.lock();
            // Must come before any use of the module: a request that is gone or emptied means the
            // group was disposed, and the answer is dropped silently.
            if (!held || !held->request()) return;
            std::string failure;
            switch (answer.Result()) {
            case web::WebRequestResult::Success: break;
            case web::WebRequestResult::ConnectionError: failure = "Connection Error: " + answer.Error(); break;
            case web::WebRequestResult::ProtocolError: failure = "HTTP Error: " + answer.Error(); break;
            default: failure = "Data Error: " + answer.Error(); break;
            }
            ScriptValue result;
            // Built only when someone will receive it, since the result holds one array element
            // per byte of the answer. A failed request never gets this far, so its text is not
            // read.
            if (failure.empty() && onComplete) result = WebResult(answer.TakeText());
            // Releases the request, whatever the outcome; not from inside its own completion.
            RunInNextFrame([this, held] { disposables().Remove(held); });
            if (!failure.empty()) {
                // A failure ends here: the script's callback is not called, and the message with
                // its kind of error goes to the log.
                const BlocksException error(BlocksException::Type::RuntimeScriptError, failure);
                Log::Error("{}", error.what());
                return;
            }
            if (onComplete) onComplete(result);
        });
}

// The order matters: the script reads __korvanWeb as soon as it runs, so the native object must be
// mapped before it.
std::vector<Mapping> WebModule::Register() {
    return {ClassMap{"__korvanWeb", std::make_shared<WebNative>(*this)}, ExecutionMap{kWebScript}};
}

// Describes the script interface by hand. Nothing ties it to the embedded script, so a member
// added or renamed there needs the same change here.
docs::BDModule WebModule::GetDocumentation() {
    using namespace docs;
    const std::string v = "1.4.1";
    // The interval in this text is written out and does not follow minimalTimeBetweenRequests, so
    // a change to the constant must be repeated here.
    const auto method = [&v](const char* name, const char* upper) {
        return std::make_shared<BDFunc>(v, name, BDType::None,
                                        std::string("Performs the HTTP call using the ") + upper +
                                            " method. Time between calls may not be lower than 0.5 seconds.");
    };
    // Takes the version as an argument because the header entry carries a different one from the
    // rest.
    const auto param = [](const std::string& version, const char* name, const char* description) {
        return std::make_shared<BDParam>(version, name, description, BDType::String);
    };
    auto request = std::make_shared<BDObject>(
        v, "WebRequestFunc", "Object used for function chaining.", false,
        std::vector<DocPtr>{
            method("get", "GET"), method("post", "POST"), method("put", "PUT"), method("delete", "DELETE"),
            std::make_shared<BDFunc>(
                v, "onComplete", std::string("WebRequestFunc"),
                "Callback invoked when response data is received after a call was made. (Optional)",
                std::vector{std::make_shared<BDParam>(v, "webResult", "WebResult containing the data received.",
                                                      std::string("WebResult"))}),
            std::make_shared<BDFunc>(v, "param", std::string("WebRequestFunc"),
                                     "Query parameter which will be URL encoded. (Optional)",
                                     std::vector{param(v, "key", "Key (part before '='-sign)."),
                                                 param(v, "value", "Value (part after '='-sign).")}),
            std::make_shared<BDFunc>(v, "payload", std::string("WebRequestFunc"), "Data to submit in the body. (Optional)",
                                     std::vector{std::make_shared<BDParam>(v, "data", "Javascript object to submit as JSON.",
                                                                           BDType::Object)}),
            std::make_shared<BDFunc>(v, "bearer", std::string("WebRequestFunc"),
                                     "Bearer token to submit in the header as 'Authorization' value. (Optional)",
                                     std::vector{param(v, "token", "Bearer token without the 'Bearer ' prefix.")}),
            std::make_shared<BDFunc>(
                "1.4.3", "header", std::string("WebRequestFunc"),
                "Set an HTTP request header to a custom value. (Optional)",
                std::vector{param("1.4.3", "key",
                                  "Key part of the request header (part before '='-sign). Like 'Content-Type'."),
                            param("1.4.3", "value",
                                  "Value part of the request header (part after '='-sign). Like 'application/json'.")}),
        });
    // These entries match the four fields that WebResult fills.
    auto result = std::make_shared<BDObject>(
        v, "WebResult", "Response object containing all data sent back from server requests.", false,
        std::vector<DocPtr>{
            std::make_shared<BDVar>(v, "data", BDType::ArrayOfByte, "Byte array representation of the server result."),
            std::make_shared<BDVar>(v, "text", BDType::String, "String representation of the server result."),
            std::make_shared<BDVar>(v, "object", BDType::Object, "Object deserialized from text interpreted as JSON."),
            std::make_shared<BDVar>(v, "size", BDType::Number, "Number of bytes."),
        });
    auto create = std::make_shared<BDFunc>(
        v, "create", std::string("WebRequestFunc"), "Create a web request.",
        std::vector{param(v, "url", "Web address (including 'https://' prefix).")});
    // The chaining object and the result type are listed beside create so that the type names it
    // and onComplete mention have an entry.
    return BDModule(v, "Web module", "All web related functions and constants.",
                    {std::make_shared<BDObject>(v, "Web", "Web functionality.", true,
                                                std::vector<DocPtr>{request, result, create})});
}

}  // namespace korvan::blocks
