#pragma once
// The narrow seam through which the reactive layer reaches the engine's clock and frame loop.
// platform/engine implements it; rx depends on nothing above it.

#include <cstdint>
#include <functional>

#include "platform/rx/Disposable.h"
#include "platform/rx/MainThreadQueue.h"

namespace korvan::rx {

// The phases of one frame, in the order they run.
enum class FramePhase {
    FixedUpdate,  // zero or more physics steps
    Update,
    LateUpdate,   // after all per-frame work
    EndOfFrame,   // after rendering
};

// Clock and frame hooks of the main thread. Everything but Queue() and Post() must be called on
// the main thread.
class IFrameScheduler {
public:
    virtual ~IFrameScheduler() = default;

    virtual double Time() const = 0;                 // scaled seconds since start-up
    virtual double UnscaledTime() const = 0;         // unscaled seconds since start-up
    virtual double RealtimeSinceStartup() const = 0; // real seconds, also between frames
    virtual double DeltaTime() const = 0;            // scaled seconds of the current frame
    virtual int64_t FrameCount() const = 0;          // frames started so far

    // Runs `action` in `phase` of every frame from the next one on, until the result is disposed.
    // Actions of one phase run in registration order; one registered during a frame first runs
    // in the next frame. Disposing the result from inside `action` is allowed: the action stays
    // alive until it returns.
    [[nodiscard]] virtual DisposablePtr OnFrame(FramePhase phase, std::function<void()> action) = 0;

    // The queue whose work runs on the main thread at the start of the next frame's update. It
    // outlives this scheduler and is closed when the scheduler ends, so code that posts from
    // another thread holds the queue, never the scheduler.
    virtual MainThreadQueuePtr Queue() const = 0;
    // Queues `action` through Queue(); false, dropping it, once the scheduler has ended.
    bool Post(std::function<void()> action) { return Queue()->Post(std::move(action)); }
};

// Which clock a time-based operator measures: scaled time stops while the game is paused
// (time scale 0); unscaled time keeps running.
enum class Clock {
    Scaled,
    Unscaled,
};

// The scheduler of this process's main thread; the engine installs itself at start-up and tests
// install their stepped runtime. Fails with std::logic_error while none is installed.
IFrameScheduler& MainThread();
void SetMainThread(IFrameScheduler* scheduler);
bool HasMainThread();

}  // namespace korvan::rx
