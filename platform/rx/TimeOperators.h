#pragma once
// Streams and operators on the main thread's clock. Times are seconds on the chosen clock
// (scaled by default), checked once per frame in the update phase, so a due time is met at the
// first frame update that reaches it and never inside the call that starts the wait.
// Disposing a subscription cancels its pending timers.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/rx/Errors.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/HeldValue.h"
#include "platform/rx/detail/Scheduling.h"

namespace korvan::rx {

// 0 once `dueSeconds` have passed, then completion.
Observable<int64_t> Timer(double dueSeconds, Clock clock = Clock::Scaled);
// 0 once `dueSeconds` have passed, then 1, 2, ... every `periodSeconds`; never completes.
Observable<int64_t> Timer(double dueSeconds, double periodSeconds, Clock clock = Clock::Scaled);
// 0, 1, 2, ... every `periodSeconds`; never completes.
Observable<int64_t> Interval(double periodSeconds, Clock clock = Clock::Scaled);

// Each value and the completion arrive `seconds` later, in order, never in the frame they were
// sent; an error passes at once and drops what was still pending.
template <class T>
auto Observable<T>::Delay(double seconds, Clock clock) const {
    return Observable<T>::Create([source = *this, seconds, clock](const ObserverPtr<T>& observer) {
        struct Item {
            double due;
            int64_t frame;
            std::optional<T> value;  // none: the completion
        };
        struct State {
            std::deque<Item> pending;
            SerialDisposable hook;
            bool hooked = false;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        auto drain = [observer, weak, clock] {
            auto state = weak.lock();
            if (!state) return;
            const double now = detail::Now(clock);
            const int64_t frame = MainThread().FrameCount();
            while (!state->pending.empty()) {
                auto& front = state->pending.front();
                if (front.frame >= frame || front.due > now + 1e-9) break;
                auto item = std::move(front);
                state->pending.pop_front();
                if (item.value)
                    observer->OnNext(*item.value);
                else
                    observer->OnCompleted();
            }
            if (state->pending.empty()) {
                state->hooked = false;
                state->hook.Set(nullptr);
            }
        };
        auto enqueue = [weak, seconds, clock, drain](std::optional<T> value) {
            auto state = weak.lock();
            if (!state) return;
            state->pending.push_back(Item{detail::Now(clock) + seconds, MainThread().FrameCount(), std::move(value)});
            if (!state->hooked) {
                state->hooked = true;
                state->hook.Set(detail::ScheduleEveryFrame(FramePhase::Update, drain));
            }
        };
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [enqueue](const T& value) { enqueue(value); },
            [observer, weak](std::exception_ptr error) {
                if (auto state = weak.lock()) {
                    state->pending.clear();
                    state->hook.Dispose();
                }
                observer->OnError(error);
            },
            [enqueue] { enqueue(std::nullopt); }));
        return Disposable::Create([state, subscription] {
            subscription->Dispose();
            state->hook.Dispose();
            state->pending.clear();
        });
    });
}

// Fails with TimeoutException when no value arrives within `seconds` of the subscription or of
// the previous value.
template <class T>
auto Observable<T>::Timeout(double seconds, Clock clock) const {
    return Observable<T>::Create([source = *this, seconds, clock](const ObserverPtr<T>& observer) {
        struct State {
            SerialDisposable timer;
            uint64_t generation = 0;
            bool done = false;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        auto arm = [observer, weak, seconds, clock] {
            auto state = weak.lock();
            if (!state || state->done) return;
            const uint64_t generation = ++state->generation;
            state->timer.Set(detail::ScheduleAfter(seconds, clock, [observer, weak, generation] {
                auto state = weak.lock();
                if (!state || state->done || state->generation != generation) return;
                state->done = true;
                observer->OnError(std::make_exception_ptr(TimeoutException()));
            }));
        };
        arm();
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [observer, weak, arm](const T& value) {
                auto state = weak.lock();
                if (!state || state->done) return;
                arm();
                observer->OnNext(value);
            },
            [observer, weak](std::exception_ptr error) {
                if (auto state = weak.lock()) {
                    state->done = true;
                    state->timer.Dispose();
                }
                observer->OnError(error);
            },
            [observer, weak] {
                if (auto state = weak.lock()) {
                    state->done = true;
                    state->timer.Dispose();
                }
                observer->OnCompleted();
            }));
        return Disposable::Create([state, subscription] {
            state->done = true;
            subscription->Dispose();
            state->timer.Dispose();
        });
    });
}

// Trailing throttle: a value passes once `seconds` have gone by without a newer one. The
// completion first lets a held value pass.
template <class T>
auto Observable<T>::Throttle(double seconds, Clock clock) const {
    return Observable<T>::Create([source = *this, seconds, clock](const ObserverPtr<T>& observer) {
        struct State {
            std::optional<T> held;
            SerialDisposable timer;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [observer, weak, seconds, clock](const T& value) {
                auto state = weak.lock();
                if (!state) return;
                state->held = value;
                state->timer.Set(detail::ScheduleAfter(seconds, clock, [observer, weak] {
                    auto state = weak.lock();
                    if (!state || !state->held) return;
                    auto value = std::move(*state->held);
                    state->held.reset();
                    observer->OnNext(value);
                }));
            },
            detail::StopTimerOnError<T>(observer, weak, &State::timer),
            detail::PassHeldOnCompleted<T>(observer, weak, &State::held, &State::timer)));
        return Disposable::Create([state, subscription] {
            subscription->Dispose();
            state->timer.Dispose();
        });
    });
}

// A value passes, then the values of the next `seconds` are dropped.
template <class T>
auto Observable<T>::ThrottleFirst(double seconds, Clock clock) const {
    return Observable<T>::Create([source = *this, seconds, clock](const ObserverPtr<T>& observer) {
        return source.Subscribe(detail::Forward<T>(
            observer, [seconds, clock, last = std::optional<double>()](const T& value, IObserver<T>& downstream) mutable {
                const double now = detail::Now(clock);
                if (last && now - *last + 1e-9 < seconds) return;
                last = now;
                downstream.OnNext(value);
            }));
    });
}

// Window throttle: a value arriving while no window is open passes at once and opens a window of
// `seconds`; of the values arriving in the window only the latest is held, and when the window
// ends it passes and opens the next window. The completion first lets a held value pass.
template <class T>
auto Observable<T>::ThrottleLatest(double seconds, Clock clock) const {
    return Observable<T>::Create([source = *this, seconds, clock](const ObserverPtr<T>& observer) {
        struct State : std::enable_shared_from_this<State> {
            ObserverPtr<T> observer;
            double seconds;
            Clock clock;
            std::optional<T> held;
            SerialDisposable window;
            bool open = false;

            void Pass(const T& value) {
                open = true;
                std::weak_ptr<State> weak = this->shared_from_this();
                window.Set(detail::ScheduleAfter(seconds, clock, [weak] {
                    if (auto state = weak.lock()) state->CloseWindow();
                }));
                observer->OnNext(value);
            }
            void CloseWindow() {
                open = false;
                if (!held) return;
                auto value = std::move(*held);
                held.reset();
                Pass(value);
            }
        };
        auto state = std::make_shared<State>();
        state->observer = observer;
        state->seconds = seconds;
        state->clock = clock;
        std::weak_ptr<State> weak = state;
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [weak](const T& value) {
                auto state = weak.lock();
                if (!state) return;
                if (state->open)
                    state->held = value;
                else
                    state->Pass(value);
            },
            detail::StopTimerOnError<T>(observer, weak, &State::window),
            detail::PassHeldOnCompleted<T>(observer, weak, &State::held, &State::window)));
        return Disposable::Create([state, subscription] {
            subscription->Dispose();
            state->window.Dispose();
            state->observer.reset();
        });
    });
}

// Every `seconds`, the latest value received since the previous sample, if any. The completion
// first lets a pending value pass.
template <class T>
auto Observable<T>::Sample(double seconds, Clock clock) const {
    return Observable<T>::Create([source = *this, seconds, clock](const ObserverPtr<T>& observer) {
        struct State {
            std::optional<T> latest;
            DisposablePtr ticks;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        state->ticks = detail::SchedulePeriodic(seconds, seconds, clock, [observer, weak] {
            auto state = weak.lock();
            if (!state || !state->latest) return;
            auto value = std::move(*state->latest);
            state->latest.reset();
            observer->OnNext(value);
        });
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [weak](const T& value) {
                if (auto state = weak.lock()) state->latest = value;
            },
            detail::StopTimerOnError<T>(observer, weak, &State::ticks),
            detail::PassHeldOnCompleted<T>(observer, weak, &State::latest, &State::ticks)));
        return Disposable::Create([state, subscription] {
            subscription->Dispose();
            state->ticks->Dispose();
        });
    });
}

}  // namespace korvan::rx
