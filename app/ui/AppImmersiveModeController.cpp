/*
 * Drives the status bar's visibility and the safe area's top inset from the page stack. Initialize
 * sets the bar's style, then subscribes to pause, focus, stack and frame events. Pause, focus and
 * viewer changes go through Fire, which opens or closes a time window and applies the decision at
 * once; the frame callback repeats it while a window is open. Apply works the decision out from
 * the stack on each call, so there is no cached answer to keep in step.
 */
#include "app/ui/AppImmersiveModeController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Runtime.h"
#include "platform/native/Native.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"

namespace korvan::app {
namespace {

double Now() { return engine::Runtime::Current().RealtimeSinceStartup(); }

// The viewer, editor and heatmaps pages and their menus.
bool InViewerRange(AppPages page) { return static_cast<int>(page) > 99; }

// The top entry, or the one below it when the loading page is on top.
AppNavigationPagePtr TopIgnoringLoading(const AppNavigation& navigation) {
    // With a viewer page below the loading page the result is the viewer page; a loading page
    // alone gives null.
    const auto& stack = navigation.PageStack();
    const int count = static_cast<int>(stack.Count());
    if (count == 0) return nullptr;
    if (stack[count - 1]->Page() != AppPages::Loading) return stack[count - 1];
    return count > 1 ? stack[count - 2] : nullptr;
}

}  // namespace

AppImmersiveModeController::AppImmersiveModeController(std::shared_ptr<AppNavigation> navigation)
    : navigation_(std::move(navigation)) {}

AppImmersiveModeController::~AppImmersiveModeController() { Dispose(); }

float AppImmersiveModeController::GetStatusBarHeight() {
    auto& bar = native::Native::StatusBar();
    return bar.Visible() ? bar.Height() : 0.0f;
}

void AppImmersiveModeController::UpdateScreenFullscreen() { native::Native::StatusBar().SetFullScreen(false); }

bool AppImmersiveModeController::ShowBars(const AppNavigation& navigation) {
    auto top = navigation.TopPage();
    if (!top) return true;
    for (const auto& page : navigation.PageStack())
        if (page->Page() == AppPages::Viewer) return false;
    return top->Page() != AppPages::WebView && top->Page() != AppPages::Loading;
}

void AppImmersiveModeController::Initialize() {
    auto& bar = native::Native::StatusBar();
    UpdateScreenFullscreen();
    bar.SetTranslucent(true);
    bar.SetDarkForeground(false);
    bar.SetLowProfile(false);
    if (engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer) {
        bar.SetIosStyle(1);
        bar.SetIosAnimation(1);
    }

    // Startup counts as a return to the front, so the first window opens here without waiting for
    // a pause event.
    Fire(resumed_, true);
    subscriptions_.Add(engine::Application::PauseChanged().Subscribe([this](bool paused) { Fire(resumed_, !paused); }));
    Fire(focused_, false);
    subscriptions_.Add(engine::Application::FocusChanged().Subscribe([this](bool focused) { Fire(focused_, focused); }));

    // The stack-derived inputs start with their first value (the stack as it is now).
    auto navigation = navigation_;
    // The unit makes the selector read the current stack on subscription, and the false placed
    // ahead of it gives a viewer already on top a change to report. Repeats are dropped, so moving
    // between two pages above 99 doesn't restart the window.
    subscriptions_.Add(navigation_->ObserveStackChanges()
                           .StartWith(rx::Unit{})
                           .Select([navigation](const rx::Unit&) {
                               auto top = TopIgnoringLoading(*navigation);
                               return top && InViewerRange(top->Page());
                           })
                           .StartWith(false)
                           .DistinctUntilChanged()
                           .Subscribe([this](const bool& onTop) { Fire(viewerOnTop_, onTop); }));
    subscriptions_.Add(navigation_->ObserveStackContains(AppNavigation::IsPage(AppPages::Viewer))
                           .Subscribe([this](const bool&) { Apply(); }));
    subscriptions_.Add(navigation_->ObserveTopPage().Subscribe([this](const AppNavigationPagePtr&) { Apply(); }));

    // One application per frame while any window lasts, however many are open.
    subscriptions_.Add(rx::MainThread().OnFrame(rx::FramePhase::Update, [this] {
        const double now = Now();
        // Fired at second 10, a window lasts through 15; an ended one holds minus infinity and
        // fails the comparison.
        if (now <= resumed_.until || now <= focused_.until || now <= viewerOnTop_.until) Apply();
    }));
}

// The callbacks capture this, so the subscriptions have to end before the object does; the
// destructor calls this too.
void AppImmersiveModeController::Dispose() { subscriptions_.Dispose(); }

void AppImmersiveModeController::Fire(Pulse& pulse, bool condition) {
    // A newer event replaces the window of the one before, a false one ends it.
    pulse.until = condition ? Now() + kRepeatSeconds : -std::numeric_limits<double>::infinity();
    Apply();
}

void AppImmersiveModeController::Apply() {
    const bool show = ShowBars(*navigation_);
    // Visibility goes first because GetStatusBarHeight reads it back: asked before the bar is
    // shown, it would return 0.
    native::Native::StatusBar().SetVisible(show);
    native::Native::SafeArea().SetStatusBarHeight(show ? GetStatusBarHeight() : 0.0f);
    UpdateScreenFullscreen();
}

}  // namespace korvan::app
