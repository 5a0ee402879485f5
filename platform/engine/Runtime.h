#pragma once
// Runtime: the running engine. Owns the objects and scenes, runs the frame loop and the clocks.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::engine {

namespace detail {
class Core;
}

// The start-up settings of a runtime.
struct RuntimeSettings {
    std::string identifier = "com.korvan.app";  // application id; names the data and cache folders
    std::string version = "0.1.0";              // the application's version text
    std::string persistentDataPath;             // empty: $XDG_DATA_HOME/<identifier> (~/.local/share)
    std::string temporaryCachePath;             // empty: $XDG_CACHE_HOME/<identifier> (~/.cache)
    bool isEditor = false;                      // the development environment (editor-only branches)
    bool isHandheld = false;                    // a phone or tablet
    int screenWidth = 1920;                     // pixels
    int screenHeight = 1080;                    // pixels
    float screenDpi = 0.0f;                     // dots per inch; 0 or less: unknown
    int refreshRate = 60;                       // screen refreshes per second
    std::optional<Rect> safeArea;               // pixels; none: the whole screen
    double fixedDeltaTime = 0.02;               // seconds per fixed step
    double maximumDeltaTime = 1.0 / 3.0;        // a longer frame counts as this long (scaled time)
    bool manualRealtime = false;                // real time advances only by stepped frames (tests)
};

// The engine of this process: at most one at a time, created and used on the main thread. While
// alive it is rx::MainThread().
//
// One frame (Step): posted work, then scene operations, then pending Start calls, then zero or
// more fixed steps (components' FixedUpdate, then OnFrame(FixedUpdate) hooks, then the physics
// hooks), pending Start calls
// again, components' Update, then OnFrame(Update) hooks, components' LateUpdate, then
// OnFrame(LateUpdate) hooks, the render hooks, OnFrame(EndOfFrame) hooks, and last the
// destruction of the objects queued by Object::Destroy. An exception thrown by any of these is
// logged and the frame goes on.
//
// Destroying the runtime raises Application's quitting event (unless already raised), destroys
// every object with its callbacks, saves changed preferences, closes the main-thread queue (work
// posted later is refused) and uninstalls the main thread.
class Runtime final : public rx::IFrameScheduler {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Fails with std::logic_error while no runtime runs.
    static Runtime& Current();
    static bool HasCurrent();

    // Runs one frame of `deltaTime` unscaled seconds (negative counts as 0).
    void Step(double deltaTime);
    // Runs frames against the real clock, paced by the target frame rate (else the refresh rate),
    // until Application::Quit is called.
    void Run();

    // Clocks, in seconds. Scaled time stops with a time scale of 0; DeltaTime is the fixed step
    // while fixed steps run.
    double Time() const override;
    double UnscaledTime() const override;
    double RealtimeSinceStartup() const override;
    double DeltaTime() const override;
    double UnscaledDeltaTime() const;
    // DeltaTime smoothed over recent frames.
    double SmoothDeltaTime() const;
    double FixedDeltaTime() const;
    void SetFixedDeltaTime(double seconds);
    double FixedTime() const;
    double TimeScale() const;
    void SetTimeScale(double scale);
    int64_t FrameCount() const override;

    // The current UTC time. When set, it starts from `now` and advances with unscaled frame time;
    // reset to follow the system clock again.
    std::chrono::system_clock::time_point UtcNow() const;
    void SetUtcNow(std::chrono::system_clock::time_point now);
    void ResetUtcNow();

    [[nodiscard]] DisposablePtr OnFrame(rx::FramePhase phase, std::function<void()> action) override;
    rx::MainThreadQueuePtr Queue() const override;
    // Runs `action` in the render step of every frame from the next one on (the point where
    // cameras render and report), until the result is disposed.
    [[nodiscard]] DisposablePtr OnRender(std::function<void()> action);

    // Runs `action` at the end of every fixed step (after FixedUpdate components and hooks) from
    // the next frame on, until the result is disposed: the physics phase, where the simulation
    // advances by FixedDeltaTime.
    [[nodiscard]] DisposablePtr OnPhysicsStep(std::function<void()> action);

    const RuntimeSettings& Settings() const;

private:
    friend class detail::Core;
    std::unique_ptr<detail::Core> core_;
    rx::MainThreadQueuePtr queue_;  // apart from the core, so that Queue() stays valid while it goes
};

}  // namespace korvan::engine
