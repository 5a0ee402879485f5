/*
 * Settles an operation once, keeping its outcome for late callers and notifying those already
 * waiting.
 */
#include "platform/engine/AsyncOperation.h"

#include <algorithm>

namespace korvan::engine {

DisposablePtr AsyncOperation::OnCompleted(std::function<void(const AsyncOperation&)> callback) {
    if (done_) {
        callback(*this);
        return Disposable::Empty();
    }
    return completed_.Subscribe(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
    if (done_) return;
    progress_ = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete(std::exception_ptr error) {
    if (done_) return;
    // Set before the callbacks run, so one registered from inside a callback is called at once,
    // not lost to Clear.
    done_ = true;
    progress_ = 1.0f;
    error_ = std::move(error);
    completed_.Invoke(*this);
    completed_.Clear();
}

}  // namespace korvan::engine
