#pragma once
// A frame scheduler driven by hand, for layers and tests below the engine: Step(dt) runs one frame.

#include <map>
#include <memory>
#include <vector>

#include "platform/rx/FrameScheduler.h"

namespace korvan::rx {

// Main-thread only, except Queue() and Post(). Installs itself as MainThread() while alive if none is installed.
class ManualFrameScheduler final : public IFrameScheduler {
public:
    ManualFrameScheduler();
    ~ManualFrameScheduler() override;
    ManualFrameScheduler(const ManualFrameScheduler&) = delete;
    ManualFrameScheduler& operator=(const ManualFrameScheduler&) = delete;

    // Runs one frame of `deltaTime` seconds: posted work, then fixed update, update, late update,
    // end of frame. `timeScale` scales Time() and DeltaTime() but not the unscaled clocks.
    void Step(double deltaTime = 1.0 / 60.0);
    void SetTimeScale(double scale) { timeScale_ = scale; }

    double Time() const override { return time_; }
    double UnscaledTime() const override { return unscaledTime_; }
    double RealtimeSinceStartup() const override { return unscaledTime_; }
    double DeltaTime() const override { return deltaTime_; }
    int64_t FrameCount() const override { return frameCount_; }
    [[nodiscard]] DisposablePtr OnFrame(FramePhase phase, std::function<void()> action) override;
    MainThreadQueuePtr Queue() const override { return queue_; }

private:
    struct Hook {
        FramePhase phase;
        std::function<void()> action;
        int64_t firstFrame;  // hooks added during a frame wait for the next one, whatever the phase
        bool removed = false;
    };
    void RunPhase(FramePhase phase);

    double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, timeScale_ = 1;
    int64_t frameCount_ = 0;
    std::map<uint64_t, std::shared_ptr<Hook>> hooks_;  // ordered by registration
    uint64_t nextHookId_ = 0;
    MainThreadQueuePtr queue_ = std::make_shared<MainThreadQueue>();
    bool installed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace korvan::rx
