#include "platform/rx/ManualFrameScheduler.h"

namespace korvan::rx {

ManualFrameScheduler::ManualFrameScheduler() {
    if (!HasMainThread()) {
        SetMainThread(this);
        installed_ = true;
    }
}

ManualFrameScheduler::~ManualFrameScheduler() {
    if (installed_ && HasMainThread() && &MainThread() == this) SetMainThread(nullptr);
    queue_->Close();
    // Actions often hold the handle of their own hook; dropping them breaks those cycles.
    auto hooks = std::move(hooks_);
    for (auto& [id, hook] : hooks) {
        hook->removed = true;
        hook->action = nullptr;
    }
}

void ManualFrameScheduler::Step(double deltaTime) {
    ++frameCount_;
    deltaTime_ = deltaTime * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += deltaTime;

    for (auto& action : queue_->TakePending()) action();

    RunPhase(FramePhase::FixedUpdate);
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::EndOfFrame);
}

void ManualFrameScheduler::RunPhase(FramePhase phase) {
    // Hooks added during this frame wait for the next one.
    std::vector<std::shared_ptr<Hook>> due;
    for (auto& [id, hook] : hooks_)
        if (hook->phase == phase && hook->firstFrame <= frameCount_) due.push_back(hook);
    for (auto& hook : due)
        if (!hook->removed) hook->action();
}

DisposablePtr ManualFrameScheduler::OnFrame(FramePhase phase, std::function<void()> action) {
    auto id = nextHookId_++;
    auto hook = std::make_shared<Hook>(Hook{phase, std::move(action), frameCount_ + 1});
    hooks_.emplace(id, hook);
    // A handle disposed after the scheduler is gone does nothing.
    return Disposable::Create([this, alive = std::weak_ptr(alive_), id, hook] {
        hook->removed = true;
        if (!alive.expired()) hooks_.erase(id);
    });
}

}  // namespace korvan::rx
