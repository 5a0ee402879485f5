/*
 * Collects actions under a mutex and hands them out in batches, so that none runs or is destroyed
 * while it is locked.
 */
#include "platform/rx/MainThreadQueue.h"

namespace korvan::rx {

bool MainThreadQueue::Post(std::function<void()> action) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            pending_.push_back(std::move(action));
            return true;
        }
    }
    // Dropped outside the lock: what the action captured may post again as it goes.
    action = nullptr;
    return false;
}

std::vector<std::function<void()>> MainThreadQueue::TakePending() {
    std::vector<std::function<void()>> due;
    std::lock_guard lock(mutex_);
    due.swap(pending_);
    return due;
}

void MainThreadQueue::Close() {
    // Outlives the lock's scope: a destructor of something an action captured may call Post, which
    // would deadlock if mutex_ were still held.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
    }
}

bool MainThreadQueue::IsClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace korvan::rx
