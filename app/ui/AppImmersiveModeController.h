#pragma once
// Whether the system status bar shows: on the app's ordinary pages, not while a space is open or
// the web-view or loading page is on top. The decision follows the page stack and is applied to
// the platform's status bar and safe area. The platform resets its bars by itself when the app
// returns to the front or regains focus, and when a viewer page comes on top, so for a while
// after each of those moments the decision is applied again every frame.
//
// One app-wide object, initialised and disposed with the app's services; main thread only.

#include <limits>
#include <memory>

#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

class AppImmersiveModeController final : public di::IInitializable, public IDisposable {
public:
    // Seconds of repeated application after a return to the front, a focus gain or a viewer page
    // on top (real time).
    static constexpr double kRepeatSeconds = 5.0;

    using Inject = di::Inject<AppNavigation>;
    using Interfaces = di::Interfaces<di::IInitializable, IDisposable>;
    explicit AppImmersiveModeController(std::shared_ptr<AppNavigation> navigation);
    ~AppImmersiveModeController() override;

    // Sets the bars up once and starts following the stack.
    void Initialize() override;
    void Dispose() override;

    // Pixels the status bar takes at the top while it is visible, otherwise 0.
    static float GetStatusBarHeight();
    // Switches the engine's full-screen mode off.
    static void UpdateScreenFullscreen();
    // Whether the bars show for this stack: always on an empty stack, never with a viewer page
    // anywhere in it, else unless the web-view or loading page is on top.
    static bool ShowBars(const AppNavigation& navigation);

private:
    // A condition that, while true, asks for the decision every frame for kRepeatSeconds.
    struct Pulse {
        double until = -std::numeric_limits<double>::infinity();
    };
    void Fire(Pulse& pulse, bool condition);
    void Apply();

    std::shared_ptr<AppNavigation> navigation_;
    Pulse resumed_, focused_, viewerOnTop_;
    CompositeDisposable subscriptions_;
};

}  // namespace korvan::app
