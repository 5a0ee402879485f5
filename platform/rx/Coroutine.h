#pragma once
// Micro-coroutines: routines that run over frames on the main thread's loop.
//
//   rx::Coroutine Blink(Light& light) {
//       for (int i = 0; i < 3; ++i) {
//           light.Toggle();
//           co_await rx::WaitSeconds(0.5);
//       }
//       auto answer = co_await rx::WaitFirst(question);  // rethrows the stream's error
//   }
//   auto done = rx::FromCoroutine([&light] { return Blink(light); });
//
// A Coroutine runs only through FromCoroutine, which starts it at subscription and runs it up to
// its first wait during the subscribe call. Disposing the subscription destroys the routine at
// its current wait (its locals are destroyed, its wait is cancelled). Arguments are copied into
// the routine's frame; references and pointers must outlive it. A coroutine lambda's captures
// live in FromCoroutine's copy of the lambda, which lasts as long as the run.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/rx/Errors.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SingleAssignmentDisposable.h"

namespace korvan::rx {

class Coroutine {
public:
    struct promise_type {
        DisposablePtr pendingWait;     // what the routine waits for now
        std::function<void()> resume;  // set by the runner; resumes the routine from a wait
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    // Hands the routine over to its runner.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Coroutine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    Handle handle_;
};

namespace detail {

// The waits register their resumption in the promise's pendingWait, so that destroying the
// routine cancels it.
class FrameWaitAwaiter {
public:
    // Resumes in `phase` of the frame `frames` frames after the current one.
    FrameWaitAwaiter(int64_t frames, FramePhase phase) : frames_(frames), phase_(phase) {}
    bool await_ready() const noexcept { return frames_ <= 0; }
    void await_suspend(Coroutine::Handle handle);
    void await_resume() const noexcept {}

private:
    int64_t frames_;
    FramePhase phase_;
};

class TimeWaitAwaiter {
public:
    TimeWaitAwaiter(double seconds, Clock clock) : seconds_(seconds), clock_(clock) {}
    bool await_ready() const noexcept { return seconds_ <= 0; }
    void await_suspend(Coroutine::Handle handle);
    void await_resume() const noexcept {}

private:
    double seconds_;
    Clock clock_;
};

// Waits for a stream's first value (WantValue) or its end. The stream's error is rethrown at
// the co_await; so is EmptySequenceException when a value was wanted and none came.
template <class T, bool WantValue>
class StreamAwaiter {
public:
    explicit StreamAwaiter(Observable<T> source) : source_(std::move(source)) {}

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Coroutine::Handle handle) {
        auto state = state_;
        auto& promise = handle.promise();
        auto resume = promise.resume;
        auto finish = [state, resume] {
            state->done = true;
            if (state->suspended) resume();
        };
        auto subscription = std::make_shared<SingleAssignmentDisposable>();
        subscription->Set(source_.Subscribe(MakeObserver<T>(
            [state, finish](const T& value) {
                if (state->done) return;
                if constexpr (WantValue) {
                    state->value.emplace(value);
                    finish();
                }
            },
            [state, finish](std::exception_ptr error) {
                if (state->done) return;
                state->error = error;
                finish();
            },
            [state, finish] {
                if (state->done) return;
                if constexpr (WantValue) state->error = std::make_exception_ptr(EmptySequenceException());
                finish();
            })));
        if (state->done) {  // it ended during the subscribe call: go on without suspending
            subscription->Dispose();
            return false;
        }
        state->suspended = true;
        promise.pendingWait = subscription;
        return true;
    }
    auto await_resume() {
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (WantValue) return std::move(*state_->value);
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        bool suspended = false;
    };
    Observable<T> source_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace detail

// co_await WaitNextFrame(): resumes at the next frame's update.
inline detail::FrameWaitAwaiter WaitNextFrame(FramePhase phase = FramePhase::Update) { return {1, phase}; }
// co_await WaitFrames(n): resumes in `phase` of the frame n frames later; n <= 0 goes on at once.
inline detail::FrameWaitAwaiter WaitFrames(int frames, FramePhase phase = FramePhase::Update) { return {frames, phase}; }
// co_await WaitSeconds(s): resumes at the first frame update at which s seconds have passed on
// `clock`; s <= 0 goes on at once.
inline detail::TimeWaitAwaiter WaitSeconds(double seconds, Clock clock = Clock::Scaled) { return {seconds, clock}; }
// T value = co_await WaitFirst(stream): the stream's first value.
template <class Handle>
auto WaitFirst(const Handle& source) {
    using T = typename Handle::ValueType;
    return detail::StreamAwaiter<T, true>(Observable<T>(source));
}
// co_await WaitCompletion(stream): until the stream completes.
template <class Handle>
auto WaitCompletion(const Handle& source) {
    using T = typename Handle::ValueType;
    return detail::StreamAwaiter<T, false>(Observable<T>(source));
}

// A stream of the routine's run: one Unit and completion when it returns, its exception as the
// error when it throws. Each subscription calls `factory` for a fresh routine.
Observable<Unit> FromCoroutine(std::function<Coroutine()> factory);

}  // namespace korvan::rx
