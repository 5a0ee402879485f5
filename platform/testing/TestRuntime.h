#pragma once
// TestRuntime: an engine runtime that tests step frame by frame, with its own temporary folders.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Runtime.h"

namespace korvan::testing {

// Owns a Runtime for one test; main thread only. The persistent data and cache folders live in a
// fresh temporary folder unless the settings name others; that folder is removed when the test
// runtime ends. Real time (RealtimeSinceStartup) follows the stepped frames.
class TestRuntime {
public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    explicit TestRuntime(engine::RuntimeSettings settings = {});
    ~TestRuntime();
    TestRuntime(const TestRuntime&) = delete;
    TestRuntime& operator=(const TestRuntime&) = delete;

    engine::Runtime& Runtime() { return *runtime_; }

    // Seconds per stepped frame.
    double FrameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

    void Tick() { runtime_->Step(frameSeconds_); }
    void Tick(int frames);
    // Steps frames until at least `seconds` of unscaled frame time have passed.
    void TickSeconds(double seconds);
    // Steps frames until `predicate` holds (checked before the first frame and after each), at
    // most `maxFrames` frames and `maxSeconds` of real time, sleeping a millisecond between frames
    // so that worker threads can deliver. Returns whether the predicate held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 5000, double maxSeconds = 10.0);

    // Ends the runtime (as a program exit does) and starts a new one with the same settings and
    // folders, as a restart of the program would.
    void Restart();

    const std::string& PersistentDataPath() const { return settings_.persistentDataPath; }
    const std::string& TemporaryCachePath() const { return settings_.temporaryCachePath; }

private:
    engine::RuntimeSettings settings_;
    std::string temporaryRoot_;  // removed at the end; empty when the settings named the folders
    double frameSeconds_ = kDefaultFrameSeconds;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace korvan::testing
