#pragma once
// Shared endings of the operators that hold a value back behind a timer or a frame hook
// (trailing throttles): an error stops the timer and passes on; the completion stops the timer,
// first lets the held value pass, then completes.

#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::rx::detail {

// `State` has `std::optional<T> held` and the SerialDisposable named by `timer`.
template <class T, class State>
auto StopTimerOnError(ObserverPtr<T> observer, std::weak_ptr<State> weak, SerialDisposable State::*timer) {
    return [observer, weak, timer](std::exception_ptr error) {
        if (auto state = weak.lock()) ((*state).*timer).Dispose();
        observer->OnError(error);
    };
}

template <class T, class State>
auto PassHeldOnCompleted(ObserverPtr<T> observer, std::weak_ptr<State> weak, SerialDisposable State::*timer) {
    return [observer, weak, timer] {
        if (auto state = weak.lock()) {
            ((*state).*timer).Dispose();
            if (state->held) {
                auto value = std::move(*state->held);
                state->held.reset();
                observer->OnNext(value);
            }
        }
        observer->OnCompleted();
    };
}

}  // namespace korvan::rx::detail
