#pragma once
// Shared fixture of the backend tests: a stepped runtime (main thread, data folders), a loopback
// server, the serializer and the request pipeline as the backend installer builds them.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "backend/http/Api.h"
#include "backend/http/BackendErrorHandler.h"
#include "backend/http/BackendSettings.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::backendtests {

using korvan::testing::LoopbackReply;
using korvan::testing::LoopbackServer;
using korvan::testing::RecordedRequest;
using namespace std::chrono_literals;

// What one subscription received.
template <class T>
struct Outcome {
    std::vector<T> values;
    std::exception_ptr error;
    bool completed = false;

    bool Done() const { return error || completed; }
    template <class E>
    bool ErrorIs() const {
        if (!error) return false;
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    // Calls `check` with the error as an E; a test failure when it is none or another kind.
    template <class E, class F>
    void CheckError(F&& check) const {
        if (!error) {
            ADD_FAILURE() << "expected a " << typeid(E).name() << " error, got none";
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const E& typed) {
            check(typed);
        } catch (...) {
            ADD_FAILURE() << "expected a " << typeid(E).name() << " error, got: " << ErrorText();
        }
    }
    std::string ErrorText() const { return error ? Log::Describe(error) : "no error"; }
};

// Counts what the pipeline hands to the error handler, then maps as the real one does.
class CountingErrorHandler final : public IErrorHandler {
public:
    explicit CountingErrorHandler(std::shared_ptr<BackendErrorHandler> inner) : inner_(std::move(inner)) {}
    rx::Observable<std::string> HandleError(std::exception_ptr error) override {
        raw.push_back(error);
        return inner_->HandleError(error);
    }
    std::vector<std::exception_ptr> raw;

private:
    std::shared_ptr<BackendErrorHandler> inner_;
};

class BackendTest : public ::testing::Test {
protected:
    BackendTest() {
        errorHandler_ = std::make_shared<CountingErrorHandler>(std::make_shared<BackendErrorHandler>(serializer_));
        api_ = std::make_shared<Api>(serializer_, errorHandler_, settings_);
    }
    ~BackendTest() override { engine::Application::SetInternetReachability(engine::NetworkReachability::ViaLocalArea); }

    // Subscribes and returns what arrives, as it arrives.
    template <class T>
    std::shared_ptr<Outcome<T>> Start(const rx::Observable<T>& stream) {
        auto outcome = std::make_shared<Outcome<T>>();
        subscriptions_.push_back(stream.Subscribe([outcome](const T& value) { outcome->values.push_back(value); },
                                                  [outcome](std::exception_ptr error) { outcome->error = error; },
                                                  [outcome] { outcome->completed = true; }));
        return outcome;
    }

    // Subscribes and steps frames until the stream has ended (bounded; real I/O runs between frames).
    template <class T>
    Outcome<T> Await(const rx::Observable<T>& stream) {
        auto outcome = Start(stream);
        const bool ended = runtime_.RunUntil([&] { return outcome->Done(); });
        EXPECT_TRUE(ended) << "the stream did not end";
        return *outcome;
    }

    bool RunUntil(const std::function<bool()>& predicate) { return runtime_.RunUntil(predicate); }

    void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ViaLocalArea
                                                             : engine::NetworkReachability::NotReachable);
    }

    static Api::Headers Headers(RequestHeaders headers) { return std::make_shared<RequestHeaders>(std::move(headers)); }

    testing::TestRuntime runtime_;  // first: the main thread outlives everything sent on it
    LoopbackServer server_;
    std::shared_ptr<IJsonSerializer> serializer_ = std::make_shared<JsonDotNetSerializer>(CoreJsonConverters());
    std::shared_ptr<BackendSettings> settings_ = std::make_shared<BackendSettings>();
    std::shared_ptr<CountingErrorHandler> errorHandler_;
    std::shared_ptr<Api> api_;

private:
    std::vector<DisposablePtr> subscriptions_;
};

}  // namespace korvan::backendtests
