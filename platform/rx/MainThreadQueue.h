#pragma once
// The queue through which work from any thread reaches the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace korvan::rx {

// Held by shared pointer: a worker thread keeps its own reference, so the queue outlives the
// scheduler that drains it. When that scheduler ends it closes the queue; from then on Post
// refuses work and drops it, so a late worker neither crashes nor runs anything. Post and
// IsClosed may be called from any thread; RunPending and Close on the main thread.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Queues `action`; false (and `action` is dropped) once the queue is closed.
    bool Post(std::function<void()> action);
    // Hands over the actions queued so far, in order, for the main thread to run; work they post
    // waits for the next call.
    std::vector<std::function<void()>> TakePending();
    // Drops the queued actions and refuses later ones.
    void Close();
    bool IsClosed() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool closed_ = false;
};

using MainThreadQueuePtr = std::shared_ptr<MainThreadQueue>;

}  // namespace korvan::rx
