/*
 * Drives the immersive-mode controller through a navigation stack and reads the result back from a
 * fake native layer. Tests push and remove pages, then compare the fake status bar with the
 * safe-area top reserve, which must change together. The fixture builds its controller only in
 * Start, so nothing reacts to the stack before that call. Timed behaviour is reached by ticking
 * the runtime. The setup test stands apart: it builds its own objects per platform and searches
 * the journal of native calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/ui/AppImmersiveModeController.h"
#include "platform/engine/Application.h"
#include "platform/native/Native.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

class ImmersiveModeTest : public ::testing::Test {
protected:
    // A non-zero height makes the two states of the reserve distinct: 66 while the bar is shown, 0
    // while it is hidden.
    ImmersiveModeTest() { fake.statusBar->SetHeight(66); }

    void Start() {
        controller = std::make_shared<AppImmersiveModeController>(navigation);
        controller->Initialize();
    }
    AppNavigationPagePtr Push(AppPages kind) {
        auto page = std::make_shared<AppNavigationPage>(kind);
        navigation->AddToStack(page);
        return page;
    }
    bool BarShown() const { return fake.statusBar->Visible(); }
    float TopReserve() const { return native::Native::SafeArea().StatusBarHeight(); }

    // Members are destroyed in reverse order, so the runtime and the fake native layer outlive the
    // navigation and controller references below them.
    testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    std::shared_ptr<AppNavigation> navigation = std::make_shared<AppNavigation>();
    std::shared_ptr<AppImmersiveModeController> controller;
};

TEST_F(ImmersiveModeTest, BarFollowsThePageStack) {
    using P = AppPages;
    struct Case {
        std::vector<P> stack;
        bool shown;
    } cases[] = {
        {{}, true},
        {{P::Detail}, true},
        {{P::Viewer}, false},
        {{P::Viewer, P::ViewerMenu, P::BackgroundsMenu}, false},  // menus over the viewer keep it hidden
        {{P::Detail, P::Loading}, false},
        {{P::WebView}, false},
        {{P::WebView, P::Detail}, true},
        {{P::Viewer, P::Loading}, false},
    };
    Start();
    // One controller serves all the cases, so each also tests the change from the case before.
    // With {WebView, Detail} the bar is back because Detail covers the web view; the next case,
    // {Viewer, Loading}, must hide it again.
    for (const auto& c : cases) {
        navigation->ClearStack();
        for (P kind : c.stack) Push(kind);
        EXPECT_EQ(BarShown(), c.shown) << ::testing::PrintToString(c.stack.size()) << " pages";
        EXPECT_EQ(TopReserve(), c.shown ? 66.0f : 0.0f) << "safe-area top reserve";
        EXPECT_FALSE(fake.statusBar->FullScreen());
    }
}

TEST_F(ImmersiveModeTest, LoadingPageHidesTheBarUntilItGoes) {
    Start();
    Push(AppPages::Detail);
    auto loading = Push(AppPages::Loading);
    EXPECT_FALSE(BarShown());
    navigation->RemoveFromStack(loading);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(TopReserve(), 66.0f);
}

TEST(ImmersiveModeSetupTests, BarsAreSetUpForThePlatform) {
    // Each pass has a fresh runtime and fake, so the journal holds the calls of one platform only.
    // The platform has to be set before Initialize, which makes the calls.
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        testing::TestRuntime runtime;
        native::fakes::FakeNative fake;
        engine::Application::SetPlatform(platform);
        AppImmersiveModeController controller(std::make_shared<AppNavigation>());
        controller.Initialize();
        const auto& journal = *fake.journal;
        auto has = [&](const char* line) { return std::find(journal.begin(), journal.end(), line) != journal.end(); };
        EXPECT_TRUE(has("StatusBar.SetFullScreen(false)"));
        EXPECT_TRUE(has("StatusBar.SetTranslucent(true)"));
        EXPECT_TRUE(has("StatusBar.SetDarkForeground(false)"));
        EXPECT_TRUE(has("StatusBar.SetLowProfile(false)"));
        const bool ios = platform == engine::RuntimePlatform::IPhonePlayer;
        // Comparing with the flag tests both directions: the iOS calls must be present on iOS and
        // absent on Android.
        EXPECT_EQ(has("StatusBar.SetIosStyle(1)"), ios);
        EXPECT_EQ(has("StatusBar.SetIosAnimation(1)"), ios);
        EXPECT_TRUE(fake.statusBar->Translucent());
    }
}

// The platform shows its bar again by itself after a resume; the decision wins for five seconds
// after each such moment, then is left alone until the next.
TEST_F(ImmersiveModeTest, DecisionIsReappliedForFiveSecondsAfterResumeAndFocus) {
    Start();
    Push(AppPages::Viewer);
    // Runs half a second past the repeat time, so a window opened by the start or the push is over
    // before the bar is touched.
    runtime.TickSeconds(AppImmersiveModeController::kRepeatSeconds + 0.5);

    fake.statusBar->SetVisible(true);  // the platform's own reset, with no event
    runtime.Tick(3);
    EXPECT_TRUE(BarShown()) << "outside any window nothing is re-applied";

    engine::Application::SimulatePause(true);
    engine::Application::SimulatePause(false);
    EXPECT_FALSE(BarShown()) << "applied at the return";
    double elapsed = 0;
    for (double t : {0.5, 2.0, 4.5}) {
        // The times count from the return, while TickSeconds takes a step, so the steps are 0.5,
        // 1.5 and 2.5 seconds. The bar is forced on each time, and one tick must hide it.
        runtime.TickSeconds(t - elapsed);
        elapsed = t;
        fake.statusBar->SetVisible(true);
        runtime.Tick();
        EXPECT_FALSE(BarShown()) << t << " s after the return";
    }
    // 4.5 + 1.0 gives 5.5 seconds since the return, past the five-second window.
    runtime.TickSeconds(1.0);
    fake.statusBar->SetVisible(true);
    runtime.Tick();
    EXPECT_TRUE(BarShown()) << "the window has ended";

    engine::Application::SimulateFocus(false);
    engine::Application::SimulateFocus(true);
    // Set after the focus event, so only a re-application during the tick can hide the bar.
    fake.statusBar->SetVisible(true);
    runtime.Tick();
    EXPECT_FALSE(BarShown()) << "a focus gain opens a window too";
}

TEST_F(ImmersiveModeTest, DisposeStopsFollowing) {
    Start();
    controller->Dispose();
    // A viewer would hide the bar if the controller still listened; it stays as the empty stack
    // left it.
    Push(AppPages::Viewer);
    EXPECT_TRUE(BarShown());
}

}  // namespace
}  // namespace korvan::app
