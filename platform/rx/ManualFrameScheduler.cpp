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
}

void ManualFrameScheduler::Step(double deltaTime) {
    ++frameCount_;
    deltaTime_ = deltaTime * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += deltaTime;

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postedMutex_);
        posted.swap(posted_);
    }
    for (auto& action : posted) action();

    RunPhase(FramePhase::FixedUpdate);
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::EndOfFrame);
}

void ManualFrameScheduler::RunPhase(FramePhase phase) {
    // Hooks added while this phase runs wait for the next frame.
    std::vector<std::shared_ptr<Hook>> due;
    for (auto& [id, hook] : hooks_)
        if (hook->phase == phase) due.push_back(hook);
    for (auto& hook : due)
        if (!hook->removed) hook->action();
}

DisposablePtr ManualFrameScheduler::OnFrame(FramePhase phase, std::function<void()> action) {
    auto id = nextHookId_++;
    auto hook = std::make_shared<Hook>(Hook{phase, std::move(action)});
    hooks_.emplace(id, hook);
    return Disposable::Create([this, id, hook] {
        hook->removed = true;
        hooks_.erase(id);
    });
}

void ManualFrameScheduler::Post(std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(action));
}

}  // namespace korvan::rx
