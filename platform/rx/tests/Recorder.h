#pragma once
// Test helper: records every signal a stream sends. It ends its subscriptions when it goes, so a
// source that outlives it (an engine object torn down after the test body) cannot call into it.

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Observable.h"

namespace korvan::rx::testing {

template <class T>
struct Recorder {
    std::vector<T> values;
    std::vector<std::exception_ptr> errors;
    int completions = 0;

    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() {
        for (auto& subscription : subscriptions_) subscription->Dispose();
    }

    DisposablePtr SubscribeTo(const Observable<T>& source) {
        auto subscription = source.Subscribe([this](const T& value) { values.push_back(value); },
                                             [this](std::exception_ptr error) { errors.push_back(error); },
                                             [this] { ++completions; });
        subscriptions_.push_back(subscription);
        return subscription;
    }
    bool Ended() const { return completions > 0 || !errors.empty(); }
    // The message of the single error, or "" when there was none.
    std::string Error() const {
        if (errors.empty()) return "";
        try {
            std::rethrow_exception(errors.front());
        } catch (const std::exception& error) {
            return error.what();
        } catch (...) {
            return "<not a std::exception>";
        }
    }

private:
    std::vector<DisposablePtr> subscriptions_;
};

}  // namespace korvan::rx::testing
