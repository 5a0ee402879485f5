/*
 * Drives the AR support check and the readiness flow through simulated session settings, faked
 * alerts and faked permissions. A flow first waits until the session's state is decided, then may
 * show an unsupported, install or camera alert, and ends by calling ready or cancel. The tests
 * press the alert buttons, advance time with the runtime's ticks, and compare the recorded
 * analytics steps and outcomes. The session settings have to be in place before the check or the
 * installation that reads them starts.
 */
#include <gtest/gtest.h>

#include "app/ar/ARReadyChecker.h"
#include "app/ar/ARSupportedController.h"
#include "app/tests/AppTestSupport.h"
#include "platform/ar/ArSession.h"
#include "platform/engine/Application.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using ar::ArAvailability;
using ar::ArSession;
using native::AlertButtonRole;
using native::DevicePermissionStatus;
using Camera = native::fakes::FakeDevicePermissions::Kind;

// The checker shares the reporter, navigation and support controller with the test, which can
// therefore inspect or change them from outside. Members are initialized in the order of
// declaration, so these three must stay above the checker.
struct Readiness : ::testing::Test {
    korvan::testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    std::shared_ptr<testsupport::RecordingAnalyticsReporter> reporter =
        std::make_shared<testsupport::RecordingAnalyticsReporter>();
    std::shared_ptr<AppNavigation> navigation = std::make_shared<AppNavigation>();
    std::shared_ptr<ARSupportedController> supported = std::make_shared<ARSupportedController>();
    std::shared_ptr<ARReadyChecker> checker = std::make_shared<ARReadyChecker>(reporter, navigation, supported);
    // Each callback appends a word here, so a flow that answered twice would show two entries and
    // fail the comparison with a single one.
    std::vector<std::string> outcome;

    // Granted by default, so tests about support and installation meet no camera prompt. Camera is
    // an alias for the fake's permission kinds, hence the doubled name.
    Readiness() { fake.permissions->SetStatus(Camera::Camera, DevicePermissionStatus::Authorized); }

    // Sets the availability before the check starts, and the tick then lets the check answer.
    // Tests that need a check still in progress call Initialize themselves.
    void Start(ArAvailability availability) {
        ArSession::Settings().availability = availability;
        supported->Initialize();
        runtime.Tick();
    }
    void MakeReady(CancellationToken token = CancellationToken::None()) {
        checker->MakeArReady([this] { outcome.push_back("ready"); }, [this] { outcome.push_back("cancel"); }, token);
    }
    // Counts the alerts still on screen; pressing a button takes the alert away, so the count is
    // back at 0 after an answered prompt.
    int OpenAlerts() const { return fake.alerts->ShownCount(); }
};

// Callers that ask before or during the check are queued and answered together when it ends; later
// callers are answered inside the call.
TEST_F(Readiness, SupportStateFollowsTheCheckAndCallersWaitForItsEnd) {
    std::vector<bool> answers;
    supported->CheckIsSupported([&](bool s) { answers.push_back(s); });
    EXPECT_FALSE(supported->IsSupportedKnown());
    ArSession::Settings().checkSeconds = 0.5;
    supported->Initialize();
    EXPECT_EQ(supported->State(), ARSupportedController::States::Checking);
    // This is already true while the check is running, so it does not mean that an answer is
    // available; CheckIsSupported is the call that waits for one.
    EXPECT_TRUE(supported->IsSupportedKnown());
    supported->CheckIsSupported([&](bool s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()) << "a running check is waited for, not answered false";
    // 0.6 seconds is past the 0.5 the check takes, so both queued callers get their answer in this
    // step.
    runtime.TickSeconds(0.6);
    EXPECT_EQ(supported->State(), ARSupportedController::States::Supported);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    supported->CheckIsSupported([&](bool s) { answers.push_back(s); });
    EXPECT_EQ(answers.size(), 3u) << "answered at once afterwards";
}

// A device that still needs the AR software installed counts as supported, and a failed check ends
// as Failed even where the availability is Supported. Callers hear true for Supported and false
// for the other two end states.
TEST(ARSupport, CheckOutcomes) {
    struct Case {
        ArAvailability availability;
        bool fails;
        ARSupportedController::States state;
    };
    for (const Case& c : {Case{ArAvailability::Unsupported, false, ARSupportedController::States::Unsupported},
                          Case{ArAvailability::NeedsInstall, false, ARSupportedController::States::Supported},
                          Case{ArAvailability::Supported, true, ARSupportedController::States::Failed}}) {
        korvan::testing::TestRuntime runtime;
        ArSession::Settings().availability = c.availability;
        ArSession::Settings().checkFails = c.fails;
        ARSupportedController supported;
        // Starts as true, so the Unsupported and Failed cases pass only if the callback ran and
        // delivered false.
        bool answer = true;
        supported.CheckIsSupported([&](bool s) { answer = s; });
        supported.Initialize();
        runtime.Tick(2);
        EXPECT_EQ(supported.State(), c.state);
        EXPECT_EQ(answer, c.state == ARSupportedController::States::Supported);
    }
}

TEST_F(Readiness, UnsupportedDeviceShowsTheAlertThenCancels) {
    // The page has to be on the stack before the flow starts, because the events carry the current
    // page as a parameter.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Detail));
    Start(ArAvailability::Unsupported);
    MakeReady();
    ASSERT_EQ(OpenAlerts(), 1);
    EXPECT_EQ(fake.alerts->Top().Content.Buttons.size(), 1u);
    // The only button is the positive one, yet it ends in cancel: the alert informs and offers no
    // way on.
    fake.alerts->Press(AlertButtonRole::Positive);
    EXPECT_EQ(outcome, std::vector<std::string>{"cancel"});
    EXPECT_EQ(reporter->Steps(), (std::vector<std::string>{"ARUnsupportedAlert", "ARUnsupportedAlert Continue"}));
    EXPECT_EQ(reporter->events[0].name, "ARReadyChecks");
    EXPECT_EQ(reporter->events[0].Keys(), (std::vector<std::string>{"Event", "Page"}));
    // Index 1 is the Page parameter, as the order of keys checked just above establishes.
    EXPECT_EQ(reporter->events[0].parameters[1].Page, AppPages::Detail);
}

TEST_F(Readiness, InstallPromptScripts) {
    struct Case {
        const char* name;
        AlertButtonRole press;
        bool installSucceeds;
        std::vector<std::string> steps;
        std::string outcome;
    };
    // In this order: only the last leaves the software installed.
    const Case cases[] = {
        {"declined", AlertButtonRole::Negative, true, {"ARInstallSoftwarePrompt", "ARInstallSoftwarePrompt Cancel"},
         "cancel"},
        {"install failed", AlertButtonRole::Positive, false,
         {"ARInstallSoftwarePrompt", "ARInstallSoftwarePrompt Continue", "ARInstallSoftwarePrompt FailedOrCancelled"},
         "cancel"},
        {"installed", AlertButtonRole::Positive, true,
         {"ARInstallSoftwarePrompt", "ARInstallSoftwarePrompt Continue", "ARInstallSoftwarePrompt Success"}, "ready"},
    };
    // The check runs once for all cases. A declined or failed installation leaves the session
    // needing it, so the next case meets the prompt again.
    Start(ArAvailability::NeedsInstall);
    for (const auto& c : cases) {
        reporter->events.clear();
        outcome.clear();
        // Set before the prompt is answered, since pressing Continue starts the installation that
        // reads it. In the declined case the value plays no part.
        ArSession::Settings().installSucceeds = c.installSucceeds;
        MakeReady();
        ASSERT_EQ(OpenAlerts(), 1) << c.name;
        // Read while the alert is still open, because the press below removes it.
        const auto& buttons = fake.alerts->Top().Content.Buttons;
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].Role, AlertButtonRole::Negative) << "negative first";
        fake.alerts->Press(c.press);
        // Gives the installation time to finish; the success or failure step and the outcome
        // follow from its result.
        runtime.Tick();
        EXPECT_EQ(reporter->Steps(), c.steps) << c.name;
        EXPECT_EQ(outcome, std::vector<std::string>{c.outcome}) << c.name;
        EXPECT_EQ(OpenAlerts(), 0) << c.name << ": the camera was granted, so no other alert";
    }
}

// The status decides which prompt appears: NotDetermined leads to one that goes on to the system's
// request, Denied to one that can only send the user to the settings. Each ends in ready only if
// the permission is authorized afterwards.
TEST_F(Readiness, CameraPermissionScripts) {
    struct Case {
        const char* name;
        DevicePermissionStatus status;
        AlertButtonRole press;
        DevicePermissionStatus answer;  // the request's answer, or the status after the settings
        std::vector<std::string> steps;
        std::string outcome;
    };
    const Case cases[] = {
        {"granted", DevicePermissionStatus::NotDetermined, AlertButtonRole::Positive, DevicePermissionStatus::Authorized,
         {"ARCameraPermissionPrompt", "ARCameraPermissionPrompt Continue", "ARCameraPermissionPrompt PermissionAuthorized"},
         "ready"},
        {"refused", DevicePermissionStatus::NotDetermined, AlertButtonRole::Positive, DevicePermissionStatus::Denied,
         {"ARCameraPermissionPrompt", "ARCameraPermissionPrompt Continue", "ARCameraPermissionPrompt PermissionDenied"},
         "cancel"},
        {"not now", DevicePermissionStatus::NotDetermined, AlertButtonRole::Negative, DevicePermissionStatus::Authorized,
         {"ARCameraPermissionPrompt", "ARCameraPermissionPrompt Cancel"}, "cancel"},
        {"granted in the settings", DevicePermissionStatus::Denied, AlertButtonRole::Positive,
         DevicePermissionStatus::Authorized,
         {"ARCameraPermissionDeniedPrompt", "ARCameraPermissionDeniedPrompt OpenSettings",
          "ARCameraPermissionDeniedPrompt OpenSettings Success"},
         "ready"},
        {"still denied after the settings", DevicePermissionStatus::Denied, AlertButtonRole::Positive,
         DevicePermissionStatus::Denied,
         {"ARCameraPermissionDeniedPrompt", "ARCameraPermissionDeniedPrompt OpenSettings",
          "ARCameraPermissionDeniedPrompt OpenSettings Cancelled"},
         "cancel"},
        {"denied, no settings", DevicePermissionStatus::Denied, AlertButtonRole::Negative,
         DevicePermissionStatus::Denied, {"ARCameraPermissionDeniedPrompt", "ARCameraPermissionDeniedPrompt Cancel"},
         "cancel"},
    };
    Start(ArAvailability::Supported);
    for (const auto& c : cases) {
        reporter->events.clear();
        outcome.clear();
        fake.permissions->SetStatus(Camera::Camera, c.status);
        // Matters for the NotDetermined cases alone; in the Denied cases no request is made, and
        // the answer is applied as the new status further down.
        fake.permissions->SetRequestAnswer(Camera::Camera, c.answer);
        EXPECT_FALSE(checker->IsArReady());
        MakeReady();
        ASSERT_EQ(OpenAlerts(), 1) << c.name;
        fake.alerts->Press(c.press);
        if (c.status == DevicePermissionStatus::Denied && c.press == AlertButtonRole::Positive) {
            EXPECT_TRUE(outcome.empty()) << c.name << ": waits for the return from the settings";
            // The new status must be in place before the app resumes, because the flow reads it on
            // the return. Pausing and resuming stands for the trip to the settings and back.
            fake.permissions->SetStatus(Camera::Camera, c.answer);
            engine::Application::SimulatePause(true);
            engine::Application::SimulatePause(false);
        }
        EXPECT_EQ(reporter->Steps(), c.steps) << c.name;
        EXPECT_EQ(outcome, std::vector<std::string>{c.outcome}) << c.name;
    }
    // With support already established, the camera was the last thing lacking, so the flow is not
    // needed to become ready.
    fake.permissions->SetStatus(Camera::Camera, DevicePermissionStatus::Authorized);
    EXPECT_TRUE(checker->IsArReady());
}

// Without the cancelled token this press would add a cancel outcome, as the script called "not
// now" shows. The token silences the callbacks but leaves the alert open and its answer reported.
TEST_F(Readiness, ACancelledTokenSilencesTheOutcomeButNotTheReport) {
    Start(ArAvailability::Supported);
    fake.permissions->SetStatus(Camera::Camera, DevicePermissionStatus::NotDetermined);
    CancellationTokenSource source;
    MakeReady(source.Token());
    source.Cancel();
    fake.alerts->Press(AlertButtonRole::Negative);
    EXPECT_EQ(reporter->Steps(), (std::vector<std::string>{"ARCameraPermissionPrompt", "ARCameraPermissionPrompt Cancel"}));
    EXPECT_TRUE(outcome.empty());
}

TEST_F(Readiness, AnUndecidedSessionIsWaitedForAndAnsweredThen) {
    // Checking: nothing shows until the check has answered, then the flow goes on.
    ArSession::Settings().checkSeconds = 0.5;
    supported->Initialize();
    MakeReady();
    // The first 0.3 seconds fall inside the check's 0.5, and the second bring the total to 0.6,
    // past its end.
    runtime.TickSeconds(0.3);
    EXPECT_EQ(OpenAlerts(), 0);
    EXPECT_TRUE(outcome.empty());
    runtime.TickSeconds(0.3);
    EXPECT_EQ(outcome, std::vector<std::string>{"ready"});
}

// A failed check differs from an unsupported device: the waiting flow is cancelled with no alert
// and no analytics event.
TEST_F(Readiness, AFailedCheckEndsAWaitingFlowWithCancel) {
    ArSession::Settings().checkSeconds = 0.5;
    ArSession::Settings().checkFails = true;
    supported->Initialize();
    MakeReady();
    runtime.TickSeconds(0.6);
    EXPECT_EQ(supported->State(), ARSupportedController::States::Failed);
    EXPECT_EQ(outcome, std::vector<std::string>{"cancel"});
    EXPECT_EQ(OpenAlerts(), 0);
    EXPECT_TRUE(reporter->events.empty());
}

// Shows that a wait ends even when the check fails, with NotKnown as its answer, so a start flow
// cannot hang on it. NeedsInstall counts as Known, since the installation is dealt with later by
// the readiness flow.
TEST(ArStateForTheStartFlows, AWaitEndsWithTheCheck) {
    struct Case {
        ArAvailability availability;
        bool fails;
        ArStateKinds answer;
    };
    for (const Case& c : {Case{ArAvailability::Supported, false, ArStateKinds::Known},
                          Case{ArAvailability::NeedsInstall, false, ArStateKinds::Known},
                          Case{ArAvailability::Unsupported, false, ArStateKinds::Unsupported},
                          Case{ArAvailability::Supported, true, ArStateKinds::NotKnown}}) {
        korvan::testing::TestRuntime runtime;
        // No support controller is passed; the checker goes to the session itself, and the first
        // wait below starts the check.
        ARReadyChecker checker(std::make_shared<testsupport::RecordingAnalyticsReporter>(),
                               std::make_shared<AppNavigation>(), nullptr);
        ArSession::Settings().availability = c.availability;
        ArSession::Settings().checkFails = c.fails;
        EXPECT_EQ(checker.ArState(), ArStateKinds::NotKnown);
        std::vector<ArStateKinds> answers, dropped;
        auto wait = checker.WhenArStateKnown([&](ArStateKinds k) { answers.push_back(k); });  // starts the check
        auto drop = checker.WhenArStateKnown([&](ArStateKinds k) { dropped.push_back(k); });
        // Disposed before the check ends, so this wait gets no answer while the other one does.
        drop->Dispose();
        EXPECT_EQ(ArSession::State(), ar::ArSessionState::CheckingAvailability);
        runtime.Tick(2);
        EXPECT_EQ(answers, std::vector<ArStateKinds>{c.answer});
        EXPECT_TRUE(dropped.empty());
        // The last part concerns decided states, and a failed check has answered NotKnown.
        if (c.fails) continue;
        EXPECT_EQ(checker.ArState(), c.answer);
        auto now = checker.WhenArStateKnown([&](ArStateKinds k) { answers.push_back(k); });
        EXPECT_EQ(answers.size(), 2u) << "a known state answers at once";
    }
}

// Covers two more undecided states. Start is not called, so at first no check has run and the flow
// triggers it; later an installation begun elsewhere is running when the flow starts.
TEST_F(Readiness, InstallingAndNoneAreWaitedForToo) {
    ArSession::Settings().availability = ArAvailability::NeedsInstall;
    ArSession::Settings().installSeconds = 1.0;
    MakeReady();  // none: the checker asks for the check itself
    runtime.Tick();
    ASSERT_EQ(OpenAlerts(), 1) << "the install prompt once the check answered";
    fake.alerts->Press(AlertButtonRole::Negative);
    EXPECT_EQ(outcome, std::vector<std::string>{"cancel"});

    outcome.clear();
    ArSession::Install();  // someone else installs
    // Joins the running installation without a prompt of its own. At 0.5 seconds the installation
    // of 1.0 is unfinished and the flow is silent; at 1.1 it is done and the flow goes on to
    // ready.
    MakeReady();
    runtime.TickSeconds(0.5);
    EXPECT_TRUE(outcome.empty());
    EXPECT_EQ(OpenAlerts(), 0);
    runtime.TickSeconds(0.6);
    EXPECT_EQ(outcome, std::vector<std::string>{"ready"});
}

}  // namespace
}  // namespace korvan::app
