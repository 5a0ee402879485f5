#pragma once
// One-shot and periodic work on the main thread's frame loop, shared by the time and frame
// operators. Every function here reads rx::MainThread() when called.

#include <cstdint>
#include <functional>

#include "platform/rx/Disposable.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::rx::detail {

double Now(Clock clock);

// Runs `action` once, at the first frame update (after this call) at which `seconds` have
// passed on `clock`. Disposing the result before then cancels it.
[[nodiscard]] DisposablePtr ScheduleAfter(double seconds, Clock clock, std::function<void()> action);

// Runs `action` at the first frame updates at which `dueSeconds`, then every further
// `periodSeconds`, have passed; a frame long enough to span several periods runs it once.
[[nodiscard]] DisposablePtr SchedulePeriodic(double dueSeconds, double periodSeconds, Clock clock, std::function<void()> action);

// Runs `action` once in `phase` of the frame `frames` frames after the current one (frames >= 1).
[[nodiscard]] DisposablePtr ScheduleAfterFrames(int64_t frames, FramePhase phase, std::function<void()> action);

// Runs `action` in `phase` of every frame from the next one on.
[[nodiscard]] DisposablePtr ScheduleEveryFrame(FramePhase phase, std::function<void()> action);

}  // namespace korvan::rx::detail
