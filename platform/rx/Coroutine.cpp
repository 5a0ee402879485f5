#include "platform/rx/Coroutine.h"

#include "platform/rx/detail/Scheduling.h"

namespace korvan::rx {
namespace detail {

void FrameWaitAwaiter::await_suspend(Coroutine::Handle handle) {
    auto& promise = handle.promise();
    promise.pendingWait = ScheduleAfterFrames(frames_, phase_, promise.resume);
}

void TimeWaitAwaiter::await_suspend(Coroutine::Handle handle) {
    auto& promise = handle.promise();
    promise.pendingWait = ScheduleAfter(seconds_, clock_, promise.resume);
}

namespace {

// Owns one run of a routine: resumes it from its waits and reports how it ended. Kept alive by
// the subscription's disposable; the waits hold it weakly.
class CoroutineRunner final : public std::enable_shared_from_this<CoroutineRunner> {
public:
    CoroutineRunner(std::function<Coroutine()> factory, ObserverPtr<Unit> observer)
        : factory_(std::move(factory)), observer_(std::move(observer)) {}
    ~CoroutineRunner() { Destroy(); }

    void Start() {
        try {
            handle_ = factory_().Release();
        } catch (...) {
            if (auto observer = std::move(observer_)) observer->OnError(std::current_exception());
            return;
        }
        if (!handle_) return;
        handle_.promise().resume = [weak = weak_from_this()] {
            if (auto runner = weak.lock()) runner->Resume();
        };
        Resume();
    }

    void Resume() {
        if (!handle_ || running_) return;
        auto self = shared_from_this();  // the routine may drop the last outside reference
        if (auto wait = std::exchange(handle_.promise().pendingWait, nullptr)) wait->Dispose();
        running_ = true;
        handle_.resume();
        running_ = false;
        if (disposeRequested_) {
            Destroy();
            return;
        }
        if (handle_.done()) Finish();
    }

    // A routine cannot be destroyed while it runs; it then goes at its next wait.
    void Dispose() {
        observer_.reset();
        if (running_)
            disposeRequested_ = true;
        else
            Destroy();
    }

private:
    void Finish() {
        auto error = handle_.promise().error;
        Destroy();
        auto observer = std::move(observer_);
        observer_.reset();
        if (!observer) return;
        if (error) {
            observer->OnError(error);
            return;
        }
        observer->OnNext(Unit{});
        observer->OnCompleted();
    }

    void Destroy() {
        if (!handle_) return;
        auto handle = std::exchange(handle_, {});
        if (auto wait = std::exchange(handle.promise().pendingWait, nullptr)) wait->Dispose();
        handle.destroy();
    }

    std::function<Coroutine()> factory_;  // a coroutine lambda's captures live here during the run
    ObserverPtr<Unit> observer_;
    Coroutine::Handle handle_;
    bool running_ = false;
    bool disposeRequested_ = false;
};

}  // namespace
}  // namespace detail

Observable<Unit> FromCoroutine(std::function<Coroutine()> factory) {
    return Observable<Unit>::Create([factory = std::move(factory)](const ObserverPtr<Unit>& observer) {
        auto runner = std::make_shared<detail::CoroutineRunner>(factory, observer);
        runner->Start();
        return Disposable::Create([runner] { runner->Dispose(); });
    });
}

}  // namespace korvan::rx
