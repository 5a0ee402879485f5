// When the feeds reload (start, sign-in and sign-out, coming back from a long pause onto Home),
// on a stepped clock; and where a QR search starts, by the scripted camera permission.

#include <chrono>

#include <gmock/gmock.h>

#include "app/feeds/AppRefreshFeedsController.h"
#include "app/feeds/StartQRScanController.h"
#include "app/tests/ShellFixture.h"
#include "platform/engine/Application.h"

namespace korvan::app {
namespace {

using ::testing::ElementsAre;
using backendtests::kA;
using backendtests::kB;
using native::DevicePermissionStatus;
using native::fakes::FakeDevicePermissions;
using namespace std::chrono_literals;

// Counts each run of the refresh command, whoever executes it, so a test's own call counts as
// well. The tests make the controller themselves, since making it already schedules a load.
class FeedRefreshTest : public testsupport::ShellFixture {
protected:
    FeedRefreshTest() {
        // Subscribed before any controller exists, so the first load can't slip past the counter.
        counting_ = commands->ObserveRefreshFeeds().Subscribe([this](const rx::Unit&) { ++refreshes; });
    }
    ~FeedRefreshTest() override {
        // A test may end before it has made a controller, hence the null check.
        if (controller) controller->Dispose();
    }

    // Leaves a controller whose first load is over and whose count is back at zero, so what a test
    // counts afterwards comes from its own steps.
    void Start(int thresholdSeconds = 120) {
        auto settings = std::make_shared<HomePageSettings>();
        settings->AppResumeRefreshThresholdInSec = thresholdSeconds;
        controller = std::make_shared<AppRefreshFeedsController>(commands, navigation, user, settings);
        runtime_.Tick(2);  // the first load
        refreshes = 0;
    }
    // In the background for exactly `away`, by the UTC clock.
    void PauseFor(std::chrono::seconds away) {
        // Only the distance between pause and resume matters. The base is the same in each call,
        // so a second pause in one test first sets the clock back to it.
        const auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56));
        runtime_.Runtime().SetUtcNow(now);
        engine::Application::SimulatePause(true);
        runtime_.Runtime().SetUtcNow(now + away);
        engine::Application::SimulatePause(false);
    }

    std::shared_ptr<AppRefreshFeedsController> controller;
    int refreshes = 0;
    DisposablePtr counting_;
};

TEST_F(FeedRefreshTest, TheFeedsLoadOneFrameAfterStartAndAtOnceWhenTheSignedInUserChanges) {
    // Without settings there is no threshold to read; the first load and the reaction to user
    // changes have to work all the same.
    controller = std::make_shared<AppRefreshFeedsController>(commands, navigation, user, nullptr);
    EXPECT_EQ(refreshes, 0);
    runtime_.Tick();
    EXPECT_EQ(refreshes, 1);
    runtime_.Tick(3);
    EXPECT_EQ(refreshes, 1);

    // Wherever the user is.
    navigation->CurrentSection.SetValue(AppSections::Settings);
    // Another section and an open page would hold back a refresh after a pause. One for a changed
    // user doesn't wait for Home.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Login));
    SignIn(testsupport::Profile(kA));
    EXPECT_EQ(refreshes, 2);
    user->UserProfile.SetValue(testsupport::Profile(kA));  // a new profile of the same user
    EXPECT_EQ(refreshes, 2);
    SignIn(testsupport::Profile(kB));
    EXPECT_EQ(refreshes, 3);
    // Signing out takes two writes, the profile and the flag, yet together they raise the count by
    // one, from 3 to 4.
    user->UserProfile.SetValue(nullptr);  // signed out
    user->IsLoggedIn.SetValue(false);
    EXPECT_EQ(refreshes, 4);
    runtime_.Tick(3);
    EXPECT_EQ(refreshes, 4);
}

// The threshold itself counts as long enough: with 120 seconds set, 119 away gives no refresh and
// 120 gives one.
TEST_F(FeedRefreshTest, ComingBackOntoHomeRefreshesFromTheThresholdOn) {
    struct Case {
        int threshold;
        std::chrono::seconds away;
        int refreshes;
    } cases[] = {
        {120, 119s, 0},
        {120, 120s, 1},
        {120, 3600s, 1},
        {30, 29s, 0},
        {30, 30s, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threshold << " s threshold, " << c.away.count() << " s away");
        // The previous row's controller has to stop listening before the next is made, or both
        // would answer the same resume.
        if (controller) controller->Dispose();
        Start(c.threshold);
        PauseFor(c.away);
        // More than one frame, so that a second refresh following the first would show up too.
        runtime_.Tick(3);
        EXPECT_EQ(refreshes, c.refreshes);
    }
}

TEST_F(FeedRefreshTest, AfterALongPauseTheRefreshWaitsForHomeWithAnEmptyStack) {
    Start();
    auto detail = std::make_shared<AppNavigationPage>(AppPages::Detail);
    navigation->AddToStack(detail);
    // Well above the default threshold of 120 seconds, so a refresh is now pending and only the
    // open page holds it back.
    PauseFor(300s);
    runtime_.Tick(3);
    EXPECT_EQ(refreshes, 0) << "a page is open";

    // The section changes before the page goes. In the other order Home would have an empty stack
    // for a moment.
    navigation->CurrentSection.SetValue(AppSections::Search);
    navigation->RemoveFromStack(detail);
    runtime_.Tick(3);
    EXPECT_EQ(refreshes, 0) << "another section";

    navigation->CurrentSection.SetValue(AppSections::Home);
    // The setter alone triggers nothing; the place is looked at once a frame, so the refresh comes
    // with the next tick.
    EXPECT_EQ(refreshes, 0) << "not before the frame's sample";
    runtime_.Tick();
    EXPECT_EQ(refreshes, 1);
    // Leaving and regaining the empty stack must not refresh again, as the pending request was
    // used up.
    navigation->AddToStack(detail);
    navigation->RemoveFromStack(detail);
    runtime_.Tick(3);
    EXPECT_EQ(refreshes, 1) << "exactly one";

    // A refresh made meanwhile by anyone else makes the pending one unnecessary.
    navigation->AddToStack(detail);
    PauseFor(300s);
    // Takes the count from 1 to 2 while the page still blocks the pending refresh; after the page
    // goes it has to stay at 2.
    commands->RefreshFeeds->Execute();
    navigation->RemoveFromStack(detail);
    runtime_.Tick(3);
    EXPECT_EQ(refreshes, 2);

    // Gone with the controller.
    controller->Dispose();
    PauseFor(300s);
    runtime_.Tick(3);
    EXPECT_EQ(refreshes, 2);
}

class StartQRScanTest : public testsupport::ShellFixture {
protected:
    // The page kinds from the bottom of the stack to the top, in the order they were added.
    std::vector<AppPages> Stack() const {
        std::vector<AppPages> pages;
        for (const auto& page : navigation->PageStack()) pages.push_back(page->Page());
        return pages;
    }
    void Camera(DevicePermissionStatus status) { fake.permissions->SetStatus(FakeDevicePermissions::Kind::Camera, status); }

    // Built after the base class, whose commands and navigation it takes.
    StartQRScanController controller{commands, navigation};
};

TEST_F(StartQRScanTest, TheScanPageOpensOnlyWithTheCameraAllowed) {
    struct Case {
        DevicePermissionStatus camera;
        AppPages opened;
    } cases[] = {
        {DevicePermissionStatus::NotDetermined, AppPages::QRCameraPermission},
        {DevicePermissionStatus::Denied, AppPages::QRCameraPermission},
        {DevicePermissionStatus::Authorized, AppPages::QRScan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.camera));
        // Each row expects exactly one page, so the page of the row before has to go first.
        navigation->ClearStack();
        Camera(c.camera);
        commands->OpenQRSearch.Execute();
        EXPECT_THAT(Stack(), ElementsAre(c.opened));
        EXPECT_EQ(navigation->TopPage()->NavMenuBehaviour(), NavigationMenuBehaviour::Show);
    }
}

TEST_F(StartQRScanTest, GrantingThePermissionReplacesThePermissionPageByTheScanPage) {
    // A page underneath shows that the replacement touches the permission page alone.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Detail));
    Camera(DevicePermissionStatus::NotDetermined);
    commands->OpenQRSearch.Execute();
    commands->OpenQRSearch.Execute();  // asked again: still one permission page
    EXPECT_THAT(Stack(), ElementsAre(AppPages::Detail, AppPages::QRCameraPermission));

    Camera(DevicePermissionStatus::Authorized);  // the permission page asks again once granted
    commands->OpenQRSearch.Execute();
    EXPECT_THAT(Stack(), ElementsAre(AppPages::Detail, AppPages::QRScan));

    controller.Dispose();
    // The command can still be executed after disposal, but nothing opens a page for it any more.
    commands->OpenQRSearch.Execute();
    EXPECT_THAT(Stack(), ElementsAre(AppPages::Detail, AppPages::QRScan));
}

}  // namespace
}  // namespace korvan::app
