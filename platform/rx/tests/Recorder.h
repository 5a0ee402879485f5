#pragma once
// Test helper: records every signal a stream sends.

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

    DisposablePtr SubscribeTo(const Observable<T>& source) {
        return source.Subscribe([this](const T& value) { values.push_back(value); },
                                [this](std::exception_ptr error) { errors.push_back(error); },
                                [this] { ++completions; });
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
};

}  // namespace korvan::rx::testing
