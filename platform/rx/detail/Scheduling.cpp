#include "platform/rx/detail/Scheduling.h"

#include <memory>

namespace korvan::rx::detail {
namespace {

// Accumulated frame times are sums of floating-point steps; a due time that the steps reach
// exactly in decimal must not slip a frame.
constexpr double kTimeTolerance = 1e-9;

// One registration on the frame loop that can remove itself from inside its own action. The
// hook's action holds the task; the handle given out holds it only weakly, so a task that is
// neither due nor cancelled lives exactly as long as its registration. The scheduler keeps a
// running action alive, so Stop may come from inside it.
struct FrameTask {
    DisposablePtr hook;
    std::function<void()> action;

    void Stop() {
        auto hookToDispose = std::move(hook);
        hook.reset();
        if (hookToDispose) hookToDispose->Dispose();
    }
    void FireOnce() {
        auto toRun = std::move(action);
        Stop();
        if (toRun) toRun();
    }
};

DisposablePtr Handle(const std::shared_ptr<FrameTask>& task) {
    return Disposable::Create([weak = std::weak_ptr(task)] {
        if (auto task = weak.lock()) task->Stop();
    });
}

}  // namespace

double Now(Clock clock) {
    auto& scheduler = MainThread();
    return clock == Clock::Scaled ? scheduler.Time() : scheduler.UnscaledTime();
}

DisposablePtr ScheduleAfter(double seconds, Clock clock, std::function<void()> action) {
    auto task = std::make_shared<FrameTask>();
    task->action = std::move(action);
    const double due = Now(clock) + seconds;
    task->hook = MainThread().OnFrame(FramePhase::Update, [task, due, clock] {
        if (Now(clock) + kTimeTolerance >= due) task->FireOnce();
    });
    return Handle(task);
}

DisposablePtr SchedulePeriodic(double dueSeconds, double periodSeconds, Clock clock, std::function<void()> action) {
    auto task = std::make_shared<FrameTask>();
    task->action = std::move(action);
    auto next = std::make_shared<double>(Now(clock) + dueSeconds);
    task->hook = MainThread().OnFrame(FramePhase::Update, [task, next, periodSeconds, clock] {
        const double now = Now(clock);
        if (now + kTimeTolerance < *next) return;
        // Missed periods are skipped rather than replayed as a burst; the schedule keeps its phase.
        do {
            *next += periodSeconds;
        } while (periodSeconds > 0 && *next <= now + kTimeTolerance);
        if (periodSeconds <= 0) *next = now;
        task->action();
    });
    return Handle(task);
}

DisposablePtr ScheduleAfterFrames(int64_t frames, FramePhase phase, std::function<void()> action) {
    auto& scheduler = MainThread();
    auto task = std::make_shared<FrameTask>();
    task->action = std::move(action);
    const int64_t target = scheduler.FrameCount() + frames;
    task->hook = scheduler.OnFrame(phase, [task, target, &scheduler] {
        if (scheduler.FrameCount() >= target) task->FireOnce();
    });
    return Handle(task);
}

DisposablePtr ScheduleEveryFrame(FramePhase phase, std::function<void()> action) {
    auto task = std::make_shared<FrameTask>();
    task->action = std::move(action);
    task->hook = MainThread().OnFrame(phase, [task] { task->action(); });
    return Handle(task);
}

}  // namespace korvan::rx::detail
