#pragma once
// Streams and operators counted in frames of the main thread's loop (rx::MainThread()).
//
// Frame numbers are FrameScheduler::FrameCount(): a value sent while frame F runs, or after it
// and before the next one, belongs to frame F; "n frames later" is the given phase of frame F + n.
// Disposing a subscription removes its frame hooks.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/MainThreadQueue.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/detail/HeldValue.h"
#include "platform/rx/detail/Scheduling.h"

namespace korvan::rx {

// The number of frames since the subscription (0, 1, 2, ...), in that phase of every frame from
// the next one on; never completes. Fixed update runs once per physics step.
Observable<int64_t> EveryUpdate();
Observable<int64_t> EveryLateUpdate();
Observable<int64_t> EveryEndOfFrame();
Observable<int64_t> EveryFixedUpdate();

// One Unit in `phase` of the next frame, then completion.
Observable<Unit> NextFrame(FramePhase phase = FramePhase::Update);
// One Unit in `phase` of the frame `frames` frames later (0: during the subscribe call), then
// completion. Fails with std::invalid_argument when frames < 0.
Observable<Unit> DelayFrame(int frames, FramePhase phase = FramePhase::Update);
// 0 after `dueFrames` frames, then completion.
Observable<int64_t> TimerFrame(int dueFrames, FramePhase phase = FramePhase::Update);
// 0 after `dueFrames` frames, then 1, 2, ... every `periodFrames` frames; never completes.
Observable<int64_t> TimerFrame(int dueFrames, int periodFrames, FramePhase phase = FramePhase::Update);

namespace detail {
inline void RequireFrames(int frames, const char* operatorName) {
    if (frames < 0) throw std::invalid_argument(std::string(operatorName) + ": frames must not be negative");
}
}  // namespace detail

// Each value and the completion arrive `frames` frames later, in order; 0 passes them on at
// once. An error passes at once and drops what was pending.
template <class T>
auto Observable<T>::DelayFrame(int frames, FramePhase phase) const {
    detail::RequireFrames(frames, "DelayFrame");
    if (frames == 0) return *this;
    return Observable<T>::Create([source = *this, frames, phase](const ObserverPtr<T>& observer) {
        struct Item {
            int64_t frame;           // the frame to deliver in
            std::optional<T> value;  // none: the completion
        };
        struct State {
            std::deque<Item> pending;
            SerialDisposable hook;
            bool hooked = false;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        auto drain = [observer, weak] {
            auto state = weak.lock();
            if (!state) return;
            const int64_t frame = MainThread().FrameCount();
            while (!state->pending.empty() && state->pending.front().frame <= frame) {
                auto item = std::move(state->pending.front());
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
        auto enqueue = [weak, frames, phase, drain](std::optional<T> value) {
            auto state = weak.lock();
            if (!state) return;
            state->pending.push_back(Item{MainThread().FrameCount() + frames, std::move(value)});
            if (!state->hooked) {
                state->hooked = true;
                state->hook.Set(detail::ScheduleEveryFrame(phase, drain));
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

// Trailing throttle by frames: a value passes `frames` frames after it arrived when no newer one
// came meanwhile (ThrottleFrame(1): the frame after the last change). The completion first lets
// a held value pass.
template <class T>
auto Observable<T>::ThrottleFrame(int frames, FramePhase phase) const {
    detail::RequireFrames(frames, "ThrottleFrame");
    return Observable<T>::Create([source = *this, frames, phase](const ObserverPtr<T>& observer) {
        struct State {
            std::optional<T> held;
            int64_t frame = 0;
            SerialDisposable hook;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [observer, weak, frames, phase](const T& value) {
                auto state = weak.lock();
                if (!state) return;
                const bool waiting = state->held.has_value();
                state->held = value;
                state->frame = MainThread().FrameCount();
                if (waiting) return;
                state->hook.Set(detail::ScheduleEveryFrame(phase, [observer, weak, frames] {
                    auto state = weak.lock();
                    if (!state || !state->held || MainThread().FrameCount() - state->frame < frames) return;
                    auto value = std::move(*state->held);
                    state->held.reset();
                    state->hook.Set(nullptr);
                    observer->OnNext(value);
                }));
            },
            detail::StopTimerOnError<T>(observer, weak, &State::hook),
            detail::PassHeldOnCompleted<T>(observer, weak, &State::held, &State::hook)));
        return Disposable::Create([state, subscription] {
            subscription->Dispose();
            state->hook.Dispose();
        });
    });
}

// Every `frames` frames, in `phase`: the latest value received since the previous emission, if
// any; so at most one value per frame. The completion first lets a pending value pass.
template <class T>
auto Observable<T>::SampleFrame(int frames, FramePhase phase) const {
    if (frames < 1) throw std::invalid_argument("SampleFrame: frames must be at least 1");
    return Observable<T>::Create([source = *this, frames, phase](const ObserverPtr<T>& observer) {
        struct State {
            std::optional<T> latest;
            int64_t lastTick = 0;
            DisposablePtr hook;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        state->lastTick = MainThread().FrameCount();
        state->hook = detail::ScheduleEveryFrame(phase, [observer, weak, frames] {
            auto state = weak.lock();
            if (!state) return;
            const int64_t frame = MainThread().FrameCount();
            if (frame - state->lastTick < frames) return;
            state->lastTick = frame;
            if (!state->latest) return;
            auto value = std::move(*state->latest);
            state->latest.reset();
            observer->OnNext(value);
        });
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [weak](const T& value) {
                if (auto state = weak.lock()) state->latest = value;
            },
            detail::StopTimerOnError<T>(observer, weak, &State::hook),
            detail::PassHeldOnCompleted<T>(observer, weak, &State::latest, &State::hook)));
        return Disposable::Create([state, subscription] {
            subscription->Dispose();
            state->hook->Dispose();
        });
    });
}

// Gathers values into one std::vector, emitted in `phase` once `frames` frames have passed since
// the batch's first value (by default: at the end of the frame it started in). The completion
// first emits a pending batch.
template <class T>
auto Observable<T>::BatchFrame(int frames, FramePhase phase) const {
    detail::RequireFrames(frames, "BatchFrame");
    using R = std::vector<T>;
    return Observable<R>::Create([source = *this, frames, phase](const ObserverPtr<R>& observer) {
        struct State {
            R batch;
            int64_t firstFrame = 0;
            DisposablePtr hook;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        // Running from the start, so that a batch begun in this frame can still end in this frame.
        state->hook = detail::ScheduleEveryFrame(phase, [observer, weak, frames] {
            auto state = weak.lock();
            if (!state || state->batch.empty()) return;
            if (MainThread().FrameCount() - state->firstFrame < frames) return;
            R batch = std::move(state->batch);
            state->batch.clear();
            observer->OnNext(batch);
        });
        auto subscription = source.Subscribe(detail::MakeObserver<T>(
            [weak](const T& value) {
                auto state = weak.lock();
                if (!state) return;
                if (state->batch.empty()) state->firstFrame = MainThread().FrameCount();
                state->batch.push_back(value);
            },
            [observer, weak](std::exception_ptr error) {
                if (auto state = weak.lock()) state->hook->Dispose();
                observer->OnError(error);
            },
            [observer, weak] {
                if (auto state = weak.lock()) {
                    state->hook->Dispose();
                    if (!state->batch.empty()) {
                        R batch = std::move(state->batch);
                        state->batch.clear();
                        observer->OnNext(batch);
                    }
                }
                observer->OnCompleted();
            }));
        return Disposable::Create([state, subscription] {
            subscription->Dispose();
            state->hook->Dispose();
        });
    });
}

namespace detail {

// Takes signals on any thread and hands them to the main thread through its queue. It holds the
// queue, not the scheduler, so signals after the scheduler ended are dropped safely.
template <class T>
class MainThreadRelay final : public IObserver<T>, public std::enable_shared_from_this<MainThreadRelay<T>> {
public:
    MainThreadRelay(ObserverPtr<T> observer, MainThreadQueuePtr queue, MainThreadDelivery delivery)
        : observer_(std::move(observer)), queue_(std::move(queue)), delivery_(delivery) {}

    void OnNext(const T& value) override {
        std::lock_guard lock(mutex_);
        if (cancelled_ || terminal_) return;
        if (delivery_ == MainThreadDelivery::Latest) values_.clear();
        values_.push_back(value);
        PostLocked();
    }
    void OnError(std::exception_ptr error) override {
        std::lock_guard lock(mutex_);
        if (cancelled_ || terminal_) return;
        terminal_ = true;
        error_ = error;
        PostLocked();
    }
    void OnCompleted() override {
        std::lock_guard lock(mutex_);
        if (cancelled_ || terminal_) return;
        terminal_ = true;
        PostLocked();
    }
    // Main thread.
    void Cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        values_.clear();
    }

private:
    void PostLocked() {
        if (posted_) return;
        posted_ = true;
        // Held until drained: a source that signals and then lets go of the relay (a worker
        // thread that finishes) must still have its last signals delivered.
        queue_->Post([self = this->shared_from_this()] { self->Drain(); });
    }
    // Main thread.
    void Drain() {
        std::vector<T> values;
        bool terminal;
        std::exception_ptr error;
        {
            std::lock_guard lock(mutex_);
            posted_ = false;
            if (cancelled_) return;
            values.swap(values_);
            terminal = terminal_;
            error = error_;
        }
        for (const auto& value : values) {
            if (cancelled_) return;  // written only on the main thread
            observer_->OnNext(value);
        }
        if (!terminal || cancelled_) return;
        if (error)
            observer_->OnError(error);
        else
            observer_->OnCompleted();
    }

    ObserverPtr<T> observer_;  // touched on the main thread only
    MainThreadQueuePtr queue_;
    MainThreadDelivery delivery_;
    std::mutex mutex_;
    std::vector<T> values_;
    std::exception_ptr error_;
    bool terminal_ = false;
    bool posted_ = false;
    bool cancelled_ = false;
};

}  // namespace detail

// Moves the stream to the main thread: signals sent on any thread arrive at the start of the
// next frame, after earlier values. EveryValue delivers every value in order; Latest only the
// last value sent before that frame (for progress reports). Subscribe and dispose on the main
// thread.
template <class T>
auto Observable<T>::ObserveOnMainThread(MainThreadDelivery delivery) const {
    return Observable<T>::Create([source = *this, delivery](const ObserverPtr<T>& observer) {
        auto relay = std::make_shared<detail::MainThreadRelay<T>>(observer, MainThread().Queue(), delivery);
        auto subscription = source.Subscribe(relay);
        // The relay holds the downstream observer, so the handle holds it weakly: the source's
        // subscription keeps it alive, and a source that goes away takes the relay with it.
        return Disposable::Create([weak = std::weak_ptr(relay), subscription] {
            if (auto relay = weak.lock()) relay->Cancel();
            subscription->Dispose();
        });
    });
}

// Watches a value by polling: `getter()` at once, then once per frame in `phase`; emits the first
// value and every later one that differs (==) from the previous. A getter that throws fails the
// stream.
template <class F>
auto ObserveEveryValueChanged(F getter, FramePhase phase = FramePhase::Update) {
    using R = std::decay_t<std::invoke_result_t<F&>>;
    return Observable<R>::Create([getter = std::move(getter), phase](const ObserverPtr<R>& observer) -> DisposablePtr {
        std::optional<R> first;
        try {
            first.emplace(getter());
        } catch (...) {
            observer->OnError(std::current_exception());
            return nullptr;
        }
        observer->OnNext(*first);
        return detail::ScheduleEveryFrame(phase, [observer, getter, last = std::move(*first)]() mutable {
            std::optional<R> value;
            try {
                value.emplace(getter());
            } catch (...) {
                observer->OnError(std::current_exception());
                return;
            }
            if (*value == last) return;
            last = std::move(*value);
            observer->OnNext(last);
        });
    });
}

// As above for `selector(target)`, completing once the target is gone.
template <class U, class F>
auto ObserveEveryValueChanged(std::weak_ptr<U> target, F selector, FramePhase phase = FramePhase::Update) {
    using R = std::decay_t<std::invoke_result_t<F&, U&>>;
    return Observable<R>::Create(
        [target = std::move(target), selector = std::move(selector), phase](const ObserverPtr<R>& observer) -> DisposablePtr {
            std::optional<R> first;
            {
                auto alive = target.lock();
                if (!alive) {
                    observer->OnCompleted();
                    return nullptr;
                }
                try {
                    first.emplace(selector(*alive));
                } catch (...) {
                    observer->OnError(std::current_exception());
                    return nullptr;
                }
            }
            observer->OnNext(*first);
            return detail::ScheduleEveryFrame(phase, [observer, target, selector, last = std::move(*first)]() mutable {
                auto alive = target.lock();
                if (!alive) {
                    observer->OnCompleted();
                    return;
                }
                std::optional<R> value;
                try {
                    value.emplace(selector(*alive));
                } catch (...) {
                    observer->OnError(std::current_exception());
                    return;
                }
                if (*value == last) return;
                last = std::move(*value);
                observer->OnNext(last);
            });
        });
}

}  // namespace korvan::rx
