// Start-up on a stepped clock: the loading page rule, the version check before the main scene,
// the forced update, and the device facts the project container is given.

#include <gtest/gtest.h>

#include <cmath>

#include "app/actions/AppOpenURLHandler.h"
#include "app/actions/AppQuestionsHandler.h"
#include "app/loading/LoadingPage.h"
#include "app/sections/AppNavigationBar.h"
#include "app/tests/screen/ShellOnScreen.h"
#include "core/actions/ActionHandlerManagers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/native/Native.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace korvan::app {
namespace {

using testsupport::ShellOnScreen;

// The whole shell is started against a local server that holds back its version answer, and the
// tests step the clock to see what start-up does before and after that answer. The answer leads to
// the main scene, an optional prompt or a forced update, and the loading page joins the stack only
// if the wait is long. Releasing through the shell's helper runs frames that take no app time, so
// the seconds counted by a test stay exact. Other tests cover the frame rate, a platform without
// the version call, an opening link and the phone or tablet decision.
TEST(Startup, AnAnswerAfterOneSecondLoadsTheMainSceneWithoutTheLoadingPage) {
    ShellOnScreen app;
    bool everLoading = false;
    app.Start();
    // The page is looked for at each change of the stack, as one that came and went between two
    // checks would otherwise be missed. This has to follow the start, which sets the navigation
    // pointer.
    auto watch = app.navigation->PageStack().ObserveCountChanged().Subscribe([&](const int&) {
        everLoading = everLoading || app.LoadingOnStack();
    });
    app.runtime.TickSeconds(1.0);
    EXPECT_EQ(ShellOnScreen::ActiveScene(), Bootstrap::kBootstrapSceneIndex);
    ASSERT_TRUE(app.ReleaseAndWaitForMainScene());
    // One second before the answer and three after it go past the three-second mark, so a loading
    // timer left running would show up here.
    app.runtime.TickSeconds(3.0);
    EXPECT_FALSE(everLoading);
    EXPECT_EQ(app.navigation->PageStack().Count(), 0);
    EXPECT_EQ(app.navigation->CurrentSection.Value(), AppSections::Home);
    EXPECT_TRUE(app.shell->Project()->Resolve<AppNavigationBar>()->IsActive.Value());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
}

TEST(Startup, AnAnswerAfterFiveSecondsShowsTheLoadingPageAtThreeUntilAFrameAfterTheSceneLoad) {
    ShellOnScreen app;
    app.Start();
    app.runtime.TickSeconds(2.9);
    EXPECT_FALSE(app.LoadingOnStack());
    // The total is now 3.1 seconds. The earlier check at 2.9 and this one enclose the three-second
    // limit without depending on a single frame.
    app.runtime.TickSeconds(0.2);
    ASSERT_TRUE(app.LoadingOnStack());
    EXPECT_FALSE(app.shell->Project()->Resolve<AppNavigationBar>()->IsActive.Value());
    // The stack entry exists before its view, so one frame runs before the page object is looked
    // up by name.
    app.runtime.Tick();
    auto page = engine::GameObject::Find("Loading Page");
    ASSERT_TRUE(page);
    auto view = page->GetComponent<LoadingPageView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->Shown());
    // The bar's own canvas follows its model: hidden under the loading page, and takes no rays.
    auto bar = engine::GameObject::Find("Navigation Bar");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->GetComponent<ui::Canvas>()->Enabled());
    EXPECT_FALSE(bar->GetComponent<ui::CanvasGroup>()->BlocksRaycasts());

    // This brings the wait to about five seconds, and the loading page must still be there with no
    // answer given.
    app.runtime.TickSeconds(1.9);
    ASSERT_TRUE(app.LoadingOnStack());
    // The scene load starts in the frame the answer arrives; the loading page goes one frame later.
    ASSERT_TRUE(app.ReleaseAndRunUntil([&] { return !app.LoadingOnStack(); }));
    // The stack is already empty here, while the main scene may take some more frames to become
    // active, so the next line allows it up to ten.
    EXPECT_EQ(app.navigation->PageStack().Count(), 0);
    ASSERT_TRUE(app.runtime.RunUntil([] { return ShellOnScreen::ActiveScene() == Bootstrap::kMainSceneIndex; }, 10));
    EXPECT_TRUE(app.shell->Project()->Resolve<AppNavigationBar>()->IsActive.Value());
    app.runtime.Tick(2);
    EXPECT_TRUE(engine::GameObject::Find("Navigation Bar")->GetComponent<ui::Canvas>()->Enabled());
    // The bar publishes its height for page content to keep clear of.
    EXPECT_GT(app.shell->Project()->Resolve<AppNavigationBar>()->Height.Value(), 0.0f);
}

TEST(Startup, TheFrameRateIsTheScreensRefreshRateAndAtLeastSixty) {
    // A rate above sixty is kept and a lower one is raised: 120 stays 120, while 30 and 0 both
    // become 60. The first pair is spelled out because the list takes its element type from it.
    for (const auto& [refresh, expected] : {std::pair{120, 120}, {30, 60}, {0, 60}}) {
        ShellOnScreen app(testsupport::VersionJson(1, 1), engine::RuntimePlatform::Android, refresh);
        app.Start();
        app.runtime.Tick(3);
        EXPECT_EQ(engine::Application::TargetFrameRate(), expected) << refresh << " Hz";
    }
}

TEST(Startup, LoadNextSceneFromTheMainSceneLoadsNothingAndStillRemovesTheLoadingPageAFrameLater) {
    ShellOnScreen app;
    app.Start();
    ASSERT_TRUE(app.ReleaseAndWaitForMainScene());
    app.runtime.Tick(2);
    // The active scene is remembered so that the last line can tell it from a reload, which the
    // build index alone would not show.
    const auto scene = engine::SceneManager::GetActiveScene();
    auto bootstrap = app.shell->Project()->Resolve<Bootstrap>();
    // The loading page is put on the stack by hand, as start-up has already finished. It is
    // start-up's own entry, the one the helper looks for.
    app.navigation->AddToStack(bootstrap->LoadingPage());
    bootstrap->LoadNextScene();
    EXPECT_TRUE(app.LoadingOnStack());
    app.runtime.Tick();
    EXPECT_FALSE(app.LoadingOnStack());
    app.runtime.Tick(5);
    EXPECT_TRUE(engine::SceneManager::GetActiveScene() == scene);
}

TEST(Startup, APagePushedOverTheLoadingPageReplacesItAtOnce) {
    ShellOnScreen app;
    app.Start();
    // The version answer is not released in this test. The shell's destructor sets the stopping
    // flag, which lets the waiting server handler return.
    app.runtime.TickSeconds(3.1);
    ASSERT_TRUE(app.LoadingOnStack());
    auto detail = std::make_shared<AppNavigationPage>(AppPages::Detail);
    app.navigation->AddToStack(detail);
    // No frame runs between the push and this check, so the loading entry must leave during the
    // push itself.
    ASSERT_EQ(app.navigation->PageStack().Count(), 1);
    EXPECT_EQ(app.navigation->TopPage(), detail);
}

TEST(Startup, AForcedUpdateBlocksTouchAndBackAndPromptsAgainFiveSecondsAfterEachDismissal) {
    // The app is 0.1.0, so a minimum of 0.2 makes the update compulsory, whatever the current
    // version is.
    ShellOnScreen app(testsupport::VersionJson(3, 2));
    app.Start();
    // The flag is set directly, so frames take their normal time here, unlike with the release
    // helper. Up to 600 frames are allowed for the answer and its prompt.
    app.released = true;
    ASSERT_TRUE(app.runtime.RunUntil([&] { return app.fake.alerts->ShownCount() == 1; }, 600));
    EXPECT_EQ(app.fake.alerts->Top().Content.Title, "Update required");
    auto events = engine::GameObject::Find("EventSystem");
    ASSERT_TRUE(events);
    // The event system object still exists but is disabled, and none is current, so touches have
    // nothing to deliver them.
    EXPECT_FALSE(events->GetComponent<ui::EventSystem>()->Enabled());
    EXPECT_EQ(ui::EventSystem::Current(), nullptr);
    auto commands = app.shell->Project()->Resolve<AppCommands>();
    // Back can still be executed but is swallowed. If it were merely unavailable, the press could
    // fall through to another handler, such as one that quits the app.
    EXPECT_TRUE(commands->Back->CanExecute().Value());
    commands->Back->Execute();
    app.runtime.Tick();
    EXPECT_EQ(app.navigation->CurrentSection.Value(), AppSections::Home);
    EXPECT_FALSE(engine::Application::IsQuitRequested());

    // Two rounds show that the prompt repeats. After each press one more address has been opened,
    // there is no prompt at 4.9 seconds, and it is back at 5.1.
    for (int round = 0; round < 2; ++round) {
        app.fake.alerts->Press(native::AlertButtonRole::Positive);
        EXPECT_EQ(app.fake.urls->Opened().size(), static_cast<std::size_t>(round + 1));
        app.runtime.TickSeconds(4.9);
        EXPECT_EQ(app.fake.alerts->ShownCount(), 0);
        app.runtime.TickSeconds(0.2);
        EXPECT_EQ(app.fake.alerts->ShownCount(), 1);
    }
    // Waiting with the prompt open must not let the app through either: the bootstrap scene is
    // still the active one.
    app.runtime.TickSeconds(5.0);
    EXPECT_EQ(ShellOnScreen::ActiveScene(), Bootstrap::kBootstrapSceneIndex);
}

TEST(Startup, AnOptionalUpdateLoadsTheMainSceneAfterEitherButton) {
    for (auto role : {native::AlertButtonRole::Negative, native::AlertButtonRole::Positive}) {
        // The minimum of 0.1 is met by 0.1.0, but the current version 0.2 is newer, so the update
        // is offered and not forced.
        ShellOnScreen app(testsupport::VersionJson(2, 1));
        app.Start();
        app.released = true;
        ASSERT_TRUE(app.runtime.RunUntil([&] { return app.fake.alerts->ShownCount() == 1; }, 600));
        EXPECT_EQ(app.fake.alerts->Top().Content.Title, "Update available");
        app.fake.alerts->Press(role);
        // The positive button opens one address and the negative none, yet both go on to the main
        // scene.
        EXPECT_EQ(app.fake.urls->Opened().size(), role == native::AlertButtonRole::Positive ? 1u : 0u);
        EXPECT_TRUE(app.runtime.RunUntil([] { return ShellOnScreen::ActiveScene() == Bootstrap::kMainSceneIndex; }, 10));
    }
}

TEST(Startup, OffThePhonesTheRefusedVersionCallStillStartsTheAppAndWarningsStayLogged) {
    ShellOnScreen app(R"({})", engine::RuntimePlatform::LinuxPlayer);
    std::vector<std::string> warnings;
    // Listening starts before the shell so that warnings from start-up itself are kept, which the
    // count of template warnings below relies on.
    auto log = Log::OnMessage([&](const LogMessage& m) {
        if (m.level >= LogLevel::Warning) warnings.push_back(m.text);
    });
    app.Start();
    // The main scene is reached although the server's answer was not released, and the next check
    // confirms that no version request was sent.
    EXPECT_TRUE(app.runtime.RunUntil([] { return ShellOnScreen::ActiveScene() == Bootstrap::kMainSceneIndex; }, 10));
    EXPECT_TRUE(app.server.Requests("GET", "/api/v2/AppVersion/Android").empty());
    EXPECT_EQ(*app.shell->Project()->ResolveId<std::string>("platformType"), "");
    // Logged after start-up, so these show that whatever log level start-up has set still lets
    // warnings and errors through.
    Log::Warning("later warning");
    Log::Error("later error");
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "later warning"), warnings.end());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "later error"), warnings.end());
    // The page kinds still without templates are reported once, not once per scene.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("missing the required templates") != std::string::npos; }),
              1);
    // The log level is set through a static call and would carry over into later tests in the same
    // process, so it is put back to Info.
    Log::SetMinimumLevel(LogLevel::Info);
}

TEST(Startup, TheAppTakesLinksInTheMainSceneFetchesRuntimeSettingsAndHandlesContentActions) {
    ShellOnScreen app;
    std::vector<std::string> links;
    auto log = Log::OnMessage([&](const LogMessage& m) {
        if (m.text.starts_with("link: ")) links.push_back(m.text);
    });
    // The link the app is opened with waits for the main scene.
    native::Native::Links().Activate("korvan://?event=section&s=search");
    app.Start();
    // The version answer is still held back, so the app stays in the bootstrap scene and the link
    // must not have been routed yet.
    app.runtime.TickSeconds(1.0);
    EXPECT_TRUE(links.empty());
    ASSERT_TRUE(app.ReleaseAndWaitForMainScene());
    ASSERT_TRUE(app.runtime.RunUntil([&] { return !links.empty(); }, 100));
    EXPECT_NE(links[0].find("asks for route \"section\""), std::string::npos) << links[0];

    // The feeds' first refresh fetches the runtime settings; the content's actions reach the app.
    ASSERT_TRUE(app.runtime.RunUntil([&] { return !app.server.Requests("GET", "/api/v2/AppSettings").empty(); }, 500));
    const auto project = app.shell->Project();
    // The cast yields null for any other handler type, so this checks that the app's own handler
    // was installed and not just that there is one.
    EXPECT_TRUE(std::dynamic_pointer_cast<AppOpenURLHandler>(project->Resolve<IOpenUrlActionHandlerManager>()->Handler()));
    EXPECT_TRUE(std::dynamic_pointer_cast<AppQuestionsHandler>(project->Resolve<IQuestionActionHandlerManager>()->Handler()));
}

TEST(Startup, TheDeviceIsATabletOnlyAsAHandheldOfSevenInchesOrMore) {
    struct Case {
        bool handheld;
        int width, height;
        float dpi;
        NetworkUserDevice expected;
    };
    // Exactly 7.0 inches, 8 inches, and 6.99 inches.
    const Case cases[] = {
        {false, 4000, 3000, 100, NetworkUserDevice::Phone},
        {true, 700, 0, 100, NetworkUserDevice::Tablet},
        {true, 1536, 2048, 320, NetworkUserDevice::Tablet},
        {true, 4194, 5592, 1000, NetworkUserDevice::Phone},
    };
    for (const auto& c : cases) {
        engine::RuntimeSettings settings;
        settings.isHandheld = c.handheld;
        settings.screenWidth = c.width;
        settings.screenHeight = c.height;
        settings.screenDpi = c.dpi;
        // A new runtime for each row makes these settings the current screen, which the function
        // reads without taking arguments.
        testing::TestRuntime runtime(settings);
        EXPECT_EQ(GetNetworkUserDevice(), c.expected) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace korvan::app
