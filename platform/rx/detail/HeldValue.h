#pragma once
// Shared endings of the operators that hold a value back behind a timer or a frame hook
// (trailing throttles, samplers): an error stops the timer and passes on; the completion stops it,
// first lets the held value pass, then completes.

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::rx::detail {

inline void StopTimer(SerialDisposable& timer) { timer.Dispose(); }
inline void StopTimer(const DisposablePtr& timer) {
    if (timer) timer->Dispose();
}

// `held` names the State's std::optional<T> of the held value, `timer` its timer or hook (a
// SerialDisposable or a DisposablePtr).
template <class T, class State, class Timer>
auto StopTimerOnError(ObserverPtr<T> observer, std::weak_ptr<State> weak, Timer State::*timer) {
    return [observer, weak, timer](std::exception_ptr error) {
        if (auto state = weak.lock()) StopTimer((*state).*timer);
        observer->OnError(error);
    };
}

template <class T, class State, class Timer>
auto PassHeldOnCompleted(ObserverPtr<T> observer, std::weak_ptr<State> weak, std::optional<T> State::*held,
                         Timer State::*timer) {
    return [observer, weak, held, timer] {
        if (auto state = weak.lock()) {
            StopTimer((*state).*timer);
            auto& value = (*state).*held;
            if (value) {
                auto passing = std::move(*value);
                value.reset();
                observer->OnNext(passing);
            }
        }
        observer->OnCompleted();
    };
}

}  // namespace korvan::rx::detail
