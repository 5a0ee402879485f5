#pragma once
// AsyncOperation: the progress and outcome of work that completes over later frames.

#include <exception>
#include <functional>

#include "platform/engine/Event.h"
#include "platform/rx/Disposable.h"

namespace korvan::engine {

// Main-thread only. The owner of the work (the scene manager, for scene loads) reports progress
// and completes it once; callers watch IsDone(), Progress() and OnCompleted().
class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const { return done_; }
    // 0..1; 1 once done.
    float Progress() const { return progress_; }
    // The failure that ended the work, if it failed.
    std::exception_ptr Error() const { return error_; }

    // Calls `callback` once when the operation is done: at once when it already is.
    [[nodiscard]] DisposablePtr OnCompleted(std::function<void(const AsyncOperation&)> callback);

    // For the owner. Progress is clamped to 0..1; calls after completion are ignored.
    void SetProgress(float progress);
    void Complete(std::exception_ptr error = nullptr);

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::exception_ptr error_;
    Event<const AsyncOperation&> completed_;
};

}  // namespace korvan::engine
