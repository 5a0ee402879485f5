// Sections, the navigation bar's visibility, the background camera and the loading overlay.

#include <gtest/gtest.h>

#include "app/debug/AppDebugConsole.h"
#include "app/debug/DebugPage.h"
#include "app/loading/LoadingPage.h"
#include "app/sections/AppNavigationBar.h"
#include "app/sections/SectionViews.h"
#include "app/tests/screen/ShellOnScreen.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {
namespace {

// The page stack and the current section decide what is visible, and these tests change one or the
// other and read the result from the navigation bar, section canvases, background camera and
// loading overlay. Controllers watch the shared navigation object and publish a state, which the
// views turn into enabled canvases. Smaller tests wire up the few objects they need, while two run
// the whole shell and reach its controls by object name. Several results depend on frame counts,
// so the number of ticks between a change and its check is part of what is tested.
AppNavigationPagePtr Page(AppPages kind, NavigationMenuBehaviour behaviour = NavigationMenuBehaviour::Show) {
    return std::make_shared<AppNavigationPage>(kind, behaviour);
}

using B = NavigationMenuBehaviour;

TEST(NavigationBar, VisibilityFollowsTheTopPageAndAnyHideAlwaysEntry) {
    struct Case {
        const char* name;
        std::vector<AppNavigationPagePtr> stack;
        bool shown;
    };
    // Each row is one reason for the result. A Hide page on top hides the bar, a HideAlways page
    // does so even from below a page that asks to show it, and a loading page does so although its
    // own behaviour is Show.
    const Case cases[] = {
        {"empty", {}, true},
        {"detail", {Page(AppPages::Detail)}, true},
        {"web view over detail", {Page(AppPages::Detail), Page(AppPages::WebView, B::Hide)}, false},
        {"menu over viewer", {Page(AppPages::Viewer, B::HideAlways), Page(AppPages::ViewerMenu)}, false},
        {"loading with Show", {Page(AppPages::Detail), Page(AppPages::Loading)}, false},
    };
    for (const auto& c : cases) {
        auto navigation = std::make_shared<AppNavigation>();
        auto bar = std::make_shared<AppNavigationBar>();
        AppNavigationBarController controller(navigation, bar);
        // The controller must have set the bar to shown for an empty stack before any page is
        // added.
        EXPECT_TRUE(bar->IsActive.Value());
        for (const auto& page : c.stack) navigation->AddToStack(page);
        EXPECT_EQ(bar->IsActive.Value(), c.shown) << c.name;
        if (!c.stack.empty()) {
            navigation->PopStack();  // the web view closed: the detail page shows the bar again
            // The expected value is taken from the rule because it depends on what is left: the
            // detail page under the web view, but the viewer under its menu.
            EXPECT_EQ(bar->IsActive.Value(), AppNavigationBarController::ShouldShow(*navigation)) << c.name;
        }
        controller.Dispose();
    }
}

TEST(Sections, ChoosingTheCurrentSectionStillClosesThePagesAndNotifies) {
    testing::TestRuntime runtime;
    auto commands = std::make_shared<AppCommands>(std::make_shared<AppDebugConsole>());
    auto navigation = std::make_shared<AppNavigation>();
    AppSectionController controller(commands, navigation);
    std::vector<AppSections> heard;
    // Three commands follow but four values are expected: the first Home is the current value,
    // handed over on subscribing, and the second comes from choosing Home while already there.
    auto watch = navigation->CurrentSection.Subscribe([&](const AppSections& s) { heard.push_back(s); });
    navigation->AddToStack(Page(AppPages::Detail));
    commands->SetHomeSection.Execute();
    // The detail page went although the section did not change, so choosing the current section
    // acts as a way back to its root.
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    commands->SetSettingsSection.Execute();
    commands->SetUserSection.Execute(std::nullopt);
    EXPECT_EQ(heard, (std::vector<AppSections>{AppSections::Home, AppSections::Home, AppSections::Settings, AppSections::User}));
    controller.Dispose();
}

TEST(Sections, ASectionCanvasShowsOnlyForItsSectionOnAnEmptyStack) {
    testing::TestRuntime runtime;
    auto navigation = std::make_shared<AppNavigation>();
    auto object = ui::MakeUiObject("home");
    auto canvas = object->AddComponent<ui::Canvas>();
    object->AddComponent<AppSectionCanvas>(AppSections::Home)->Setup(navigation);
    EXPECT_TRUE(canvas->Enabled());
    // The page is kept in a variable because it is taken off the stack later by the same pointer.
    auto detail = Page(AppPages::Detail);
    navigation->AddToStack(detail);
    EXPECT_FALSE(canvas->Enabled());
    // Raycasts have to stop together with drawing, or a section that cannot be seen would still
    // take the touches meant for the page above it.
    EXPECT_FALSE(object->GetComponent<ui::CanvasGroup>()->BlocksRaycasts());
    navigation->RemoveFromStack(detail);
    EXPECT_TRUE(canvas->Enabled());
    // The stack is empty again at this point, so the section alone is what turns the canvas off.
    navigation->CurrentSection.SetValue(AppSections::Search);
    EXPECT_FALSE(canvas->Enabled());
}

TEST(Sections, TheBackgroundCameraIsOffOnlyUnderViewerEditorAndHeatmapsPages) {
    // A null page stands for an empty stack, where the sections are on screen and need the
    // background.
    EXPECT_TRUE(AppBackgroundColorCamera::ShowsBackground(nullptr));
    for (auto kind : {AppPages::Viewer, AppPages::ViewerMenu, AppPages::EditorSpotsMenu, AppPages::Heatmaps})
        EXPECT_FALSE(AppBackgroundColorCamera::ShowsBackground(Page(kind))) << ToString(kind);
    for (auto kind : {AppPages::Detail, AppPages::Loading})
        EXPECT_TRUE(AppBackgroundColorCamera::ShowsBackground(Page(kind))) << ToString(kind);
}

TEST(Sections, HomeAndAFeedRefreshInOneFrameAnimateTheHomeButtonTwoFramesLater) {
    testsupport::ShellOnScreen app;
    app.Start();
    ASSERT_TRUE(app.ReleaseAndWaitForMainScene());
    app.runtime.Tick(2);
    auto home = engine::GameObject::Find("Home Button");
    ASSERT_TRUE(home);
    auto refresh = home->GetTransform().Find("Refresh");
    ASSERT_TRUE(refresh);
    auto commands = app.shell->Project()->Resolve<AppCommands>();
    // The animation is read from the active state of the button's "Refresh" child, so the check
    // needs no access to the code that runs it.
    const auto animating = [&] { return refresh->GetGameObject().ActiveSelf(); };

    commands->SetHomeSection.Execute();  // alone: no animation
    // Three frames are also what the successful case below needs before the animation shows (one
    // tick, then two), so this check cannot pass merely by looking too early.
    app.runtime.Tick(3);
    EXPECT_FALSE(animating());
    // The home command ran three frames ago, so this refresh must not be paired with it.
    auto later = commands->RefreshFeeds->Execute();  // a later frame: still none
    app.runtime.Tick(3);
    EXPECT_FALSE(animating());

    commands->SetHomeSection.Execute();
    // No tick lies between the two commands, which puts both in one frame. The next checks expect
    // nothing after one frame and the animation after three.
    auto sameFrame = commands->RefreshFeeds->Execute();
    app.runtime.Tick();
    EXPECT_FALSE(animating());
    app.runtime.Tick(2);
    EXPECT_TRUE(animating());
    app.runtime.TickSeconds(1.0);  // the fill has grown and faded
    EXPECT_FALSE(animating());
}

TEST(Sections, TwoTapsOnTheSettingsVersionLineOpenTheDebugPageOnlyWhileTheConsoleIsOnAndARecordOpensItsDetail) {
    // The same steps run with the console off and on. When it is off the opener object must not
    // exist at all, and the rest of the round is skipped.
    for (bool enabled : {false, true}) {
        testsupport::ShellOnScreen app(testsupport::VersionJson(1, 1), engine::RuntimePlatform::Android, 60, enabled);
        app.Start();
        ASSERT_TRUE(app.ReleaseAndWaitForMainScene());
        app.shell->Project()->Resolve<AppCommands>()->SetSettingsSection.Execute();
        app.runtime.Tick(2);
        auto opener = engine::GameObject::Find("Debug Opener");
        ASSERT_EQ(static_cast<bool>(opener), enabled);
        if (!enabled) continue;

        // Logged once the shell is running, so that the console has a record with a known text to
        // look for in the list.
        Log::Warning("disk almost full");
        // Corners 0 and 2 lie opposite each other, so their average is the centre: (100, 20) and
        // (260, 60) give (180, 40).
        const auto corners = ui::RectOf(*opener).GetWorldCorners();
        const Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        // The version line needs two taps. Each one runs two frames, so the second press is not
        // merged with the first.
        for (int tap = 0; tap < 2; ++tap) {
            engine::Input::InjectTouchDown(0, centre);
            engine::Input::InjectTouchUp(0, centre);
            app.runtime.Tick(2);
        }
        ASSERT_TRUE(app.navigation->TopPage());
        EXPECT_EQ(app.navigation->TopPage()->Page(), AppPages::Debug);
        auto page = engine::GameObject::Find("Debug Page");
        ASSERT_TRUE(page);
        engine::Ref<DebugPageLogEntry> listed;
        // Entries that are not active are skipped, as they are not on screen. The match is by text
        // because the log may hold other records.
        for (const auto& entry : page->GetComponent<DebugPageView>()->Entries())
            if (entry->GetGameObject().ActiveSelf() && entry->ShownLog().condition == "disk almost full") listed = entry;
        ASSERT_TRUE(listed);

        // A tap on the record opens its detail view over the list; back closes only the detail.
        app.runtime.Tick(2);
        const auto tap = [&](const engine::GameObject& object) {
            const auto box = ui::RectOf(object).GetWorldCorners();
            const Vector2 point((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2);
            engine::Input::InjectTouchDown(0, point);
            engine::Input::InjectTouchUp(0, point);
            app.runtime.Tick(2);
        };
        tap(listed->GetGameObject());
        auto detail = engine::GameObject::Find("Debug Record")->GetComponent<ui::Canvas>();
        EXPECT_TRUE(detail->Enabled());
        // The list's canvas is off while the detail is open, yet the debug page stays on the
        // navigation stack, as the last check after going back confirms.
        EXPECT_FALSE(page->GetComponent<ui::Canvas>()->Enabled());
        app.shell->Project()->Resolve<AppCommands>()->Back->Execute();
        app.runtime.Tick();
        EXPECT_FALSE(detail->Enabled());
        EXPECT_EQ(app.navigation->TopPage()->Page(), AppPages::Debug);
    }
}

// A loading overlay with its controller on a bare navigation stack, without the shell. The
// controller is declared after the navigation and back stacks because its initialiser uses both.
class LoadingPageTest : public ::testing::Test {
protected:
    LoadingPageTest() {
        // The controller is initialised before the view is set up with it, and one frame runs so
        // that each test starts from a settled view.
        controller->Initialize();
        auto object = ui::MakeUiObject("loading");
        object->AddComponent<ui::Canvas>();
        view = object->AddComponent<LoadingPageView>();
        view->Setup(controller);
        runtime.Tick();
    }
    // The controller is disposed while the navigation and back stacks still exist, since members
    // are destroyed after this body has run.
    ~LoadingPageTest() override { controller->Dispose(); }

    testing::TestRuntime runtime;
    std::shared_ptr<AppNavigation> navigation = std::make_shared<AppNavigation>();
    std::shared_ptr<AppBackCommandStack> back = std::make_shared<AppBackCommandStack>();
    std::shared_ptr<LoadingPageController> controller = std::make_shared<LoadingPageController>(navigation, back);
    engine::Ref<LoadingPageView> view;
};

TEST_F(LoadingPageTest, TheOverlayStaysUntilTheLastLoadingEntryLeavesAndHidesSixFramesLater) {
    auto first = Page(AppPages::Loading), second = Page(AppPages::Loading);
    navigation->AddToStack(first);
    navigation->AddToStack(Page(AppPages::Detail));  // below a page, still loading
    navigation->AddToStack(second);
    EXPECT_TRUE(view->Shown());
    EXPECT_TRUE(back->Execute());  // swallowed
    navigation->RemoveFromStack(first);
    // Ten frames are more than the six a hide takes, so a hide wrongly started by the first
    // removal would have finished by now.
    runtime.Tick(10);
    EXPECT_TRUE(view->Shown());
    navigation->RemoveFromStack(second);
    // The state changes at once and the view follows later: it is still shown after five frames
    // and gone after the sixth.
    EXPECT_FALSE(controller->IsLoading.Value());
    runtime.Tick(5);
    EXPECT_TRUE(view->Shown());
    runtime.Tick();
    EXPECT_FALSE(view->Shown());
    // With the overlay gone the back command is no longer taken, so it returns false where it
    // returned true while loading.
    EXPECT_FALSE(back->Execute());
}

TEST_F(LoadingPageTest, ALoadingEntryBackWithinSixFramesNeverHidesTheOverlay) {
    auto loading = Page(AppPages::Loading);
    navigation->AddToStack(loading);
    navigation->RemoveFromStack(loading);
    runtime.Tick(3);
    navigation->AddToStack(loading);
    // Three frames had passed before the entry came back. A countdown that was not cancelled would
    // run out three frames into these ten and hide the overlay.
    runtime.Tick(10);
    EXPECT_TRUE(view->Shown());
}

TEST_F(LoadingPageTest, APincodePageOverALoadingEntryIsUsable) {
    navigation->AddToStack(Page(AppPages::Loading));
    auto pincode = Page(AppPages::SpacePincode);
    navigation->AddToStack(pincode);
    // The loading entry is still on the stack, but a pincode page above it ends the loading state,
    // otherwise the overlay would cover the page the user has to fill in.
    EXPECT_FALSE(controller->IsLoading.Value());
    EXPECT_FALSE(back->Execute());  // back reaches the pincode page's own handling
    runtime.Tick(6);
    EXPECT_FALSE(view->Shown());
    navigation->RemoveFromStack(pincode);
    // Removing the pincode page uncovers the loading entry, and the overlay is back without a
    // tick: showing is immediate, and the six-frame delay applies to hiding.
    EXPECT_TRUE(view->Shown());
}

}  // namespace
}  // namespace korvan::app
