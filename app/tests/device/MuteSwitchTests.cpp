/*
 * Plays an iOS mute switch through the controller's detector and checks the analytics steps it
 * reports, when its alert may run and what goes with the container. The fixture binds a recording
 * reporter and the controller in a real container, then Switch feeds states in. The tests read the
 * results from the controller's status, the reporter and the fake alerts and URLs. Reports pile up
 * within a test, so the expectations name the whole sequence so far.
 */
#include <gtest/gtest.h>

#include "app/device/iOSMuteSwitchController.h"
#include "app/l10n/LocalizationUtils.h"
#include "app/tests/AppTestSupport.h"
#include "platform/di/DiContainer.h"
#include "platform/native/MuteSwitchDetector.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using native::AlertButtonRole;

// The controller and its tracker bound as an iOS build binds them, the switch played through
// the detector.
struct MuteSwitch : ::testing::Test {
    // Members are destroyed in reverse order, so the controller and the container go before the
    // fakes and the runtime.
    korvan::testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    std::shared_ptr<testsupport::RecordingAnalyticsReporter> reporter =
        std::make_shared<testsupport::RecordingAnalyticsReporter>();
    std::shared_ptr<di::DiContainer> container = di::DiContainer::Create();
    std::shared_ptr<iOSMuteSwitchController> controller;

    MuteSwitch() {
        // The container sees only the interface but shares this very object, which is how the
        // tests can read what the controller reported.
        container->Bind<IAnalyticsReporter>().FromInstance(std::static_pointer_cast<IAnalyticsReporter>(reporter));
        BindiOSMuteSwitch(*container);
        container->ResolveRoots();
        container->Initialize();
        controller = container->Resolve<iOSMuteSwitchController>();
    }
    // The destructor's body runs before any member is destroyed, so disposal still finds the
    // runtime and the fakes. In the disposal test this is the second Dispose on the same
    // container.
    ~MuteSwitch() override { container->Dispose(); }

    void Switch(bool muted) { controller->Detector()->Report(muted); }
};

TEST_F(MuteSwitch, StartThenTogglesAreReportedAndRepeatsDropped) {
    struct Step {
        bool muted;
        std::vector<std::string> steps;  // all reports so far
    };
    // Off at start says nothing (the state does not change); the first change is the start.
    const Step script[] = {
        {false, {}},
        {true, {"Start On"}},
        {true, {"Start On"}},
        {false, {"Start On", "Toggle Off"}},
        {true, {"Start On", "Toggle Off", "Toggle On"}},
    };
    for (const auto& step : script) {
        Switch(step.muted);
        // The status has to follow on silent steps too: the first row sets false and the third
        // repeats true, and neither adds a report.
        EXPECT_EQ(controller->MuteSwitchStatus().Value(), step.muted);
        EXPECT_EQ(reporter->Steps(), step.steps);
    }
    ASSERT_FALSE(reporter->events.empty());
    EXPECT_EQ(reporter->events[0].name, "iOSMuteSwitch");
    EXPECT_EQ(reporter->events[0].Keys(), std::vector<std::string>{"Event"});
}

TEST_F(MuteSwitch, TheAlertRunsOnlyWhileMutedAndItsLinkOpensTheInformationPage) {
    EXPECT_FALSE(controller->NotifyMuteSwitchOn().Execute()) << "off: the command does not run";
    EXPECT_EQ(fake.alerts->ShownCount(), 0);

    Switch(true);
    EXPECT_TRUE(controller->NotifyMuteSwitchOn().Execute());
    ASSERT_EQ(fake.alerts->ShownCount(), 1);
    const auto& alert = fake.alerts->Top().Content;
    EXPECT_EQ(alert.Title, LocalizationUtils::LocalizeTermForAlert("Viewer-iOS-Mute-Switch-On-Title"));
    // Without this check the comparison above would also hold if both sides fell back to the bare
    // key.
    EXPECT_NE(alert.Title, "Viewer-iOS-Mute-Switch-On-Title") << "the app has an English text for it";
    ASSERT_EQ(alert.Buttons.size(), 2u);
    EXPECT_EQ(alert.Buttons[0].Role, AlertButtonRole::Neutral) << "neutral first";
    EXPECT_EQ(alert.Buttons[1].Text,
              LocalizationUtils::LocalizeTermForAlert("Viewer-iOS-Mute-Switch-On-More-Info-Button"));
    fake.alerts->Press(AlertButtonRole::Positive);
    // One press gives two steps, the click and then the page it opens, after the start reported by
    // the switch.
    EXPECT_EQ(reporter->Steps(), (std::vector<std::string>{"Start On", "Click", "MoreInfo"}));
    const std::string url = LocalizationUtils::LocalizeTermForURL("Viewer-iOS-Mute-Switch-On-More-Info-Url");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(fake.urls->Opened(), std::vector<std::string>{url});

    Switch(false);
    EXPECT_FALSE(controller->NotifyMuteSwitchOn().Execute());
    // The refused command above leaves no step of its own behind the toggle.
    EXPECT_EQ(reporter->Steps().back(), "Toggle Off");
}

TEST_F(MuteSwitch, DisposalTakesTheDetectorObjectAlong) {
    // Taken before disposal, because the object is reached through the live detector. The
    // reference turns false once the engine object is destroyed.
    auto object = engine::Ref<engine::GameObject>(&controller->Detector()->GetGameObject());
    EXPECT_EQ(object->Name(), iOSMuteSwitchController::DetectorObjectName);
    container->Dispose();
    // A frame passes first, so that a destruction put off to the frame's end is done before the
    // check.
    runtime.Tick();
    EXPECT_FALSE(object);
    EXPECT_FALSE(controller->NotifyMuteSwitchOn().Execute());
}

}  // namespace
}  // namespace korvan::app
