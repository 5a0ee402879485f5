// The analytics of the restricted-content flows: step names, parameter order, gate pages.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/restricted/AppRestrictedContentAnalytics.h"
#include "app/tests/AppTestSupport.h"
#include "platform/rx/CancellationToken.h"

namespace korvan::app {
namespace {

using namespace testsupport;

const Guid kSpace = Guid::Parse("cccccccc-0000-4000-8000-00000000000c");

// A fresh reporter is built for each test, so event counts start at zero. `reporter` is declared
// before `analytics` because members initialise in declaration order and `analytics` is built from
// it.
struct AnalyticsFixture : ::testing::Test {
    std::shared_ptr<RecordingAnalyticsReporter> reporter = std::make_shared<RecordingAnalyticsReporter>();
    AppRestrictedContentAnalytics analytics{reporter};
};

// `StepValue` drops the `Report_` prefix, turns the first remaining underscore into a space and
// removes the others. So `Report_TurnEnabledOn_VerifyAgePrompt_Cancel` becomes `TurnEnabledOn`
// plus `VerifyAgePromptCancel`, while `OpenSpacePageBlocked` has no underscore left and stays one
// word.
TEST(RestrictedContentAnalyticsTests, StepValuesFollowTheOperationNames) {
    struct Case { const char* operation; const char* step; };
    const Case cases[] = {
        {"Report_SettingsHiddenToggle_TurnOff_Success", "SettingsHiddenToggle TurnOffSuccess"},
        {"Report_TurnEnabledOn_VerifyAgePrompt_Cancel", "TurnEnabledOn VerifyAgePromptCancel"},
        {"Report_OpenSpacePageBlocked", "OpenSpacePageBlocked"},
        {"Report_TurnHiddenOn_LoginRequiredPrompt_Continue", "TurnHiddenOn LoginRequiredPromptContinue"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppRestrictedContentAnalytics::StepValue(c.operation), c.step);
}

TEST_F(AnalyticsFixture, GeneralEventsCarryTheStepThenTheError) {
    analytics.Report_OpenSpacePageBlocked();
    analytics.Report_SettingsEnabledToggle_TurnOn_Failed(std::make_exception_ptr(std::runtime_error("x")));
    // This operation reports `ProfileMissing` although the method says `MissingProfile`, so its
    // step can't be derived from the method name.
    analytics.Report_TurnEnabledOn_MissingProfile();
    // An ASSERT, because the checks below index into the events and must not run on a shorter
    // list.
    ASSERT_EQ(reporter->events.size(), 3u);
    for (const auto& e : reporter->events) EXPECT_EQ(e.name, "RestrictedContent");
    EXPECT_EQ(reporter->events[0].Keys(), std::vector<std::string>{"Event"});
    EXPECT_EQ(reporter->events[0].Step(), "OpenSpacePageBlocked");
    // Comparing vectors checks the order as well: the step comes first, the error second.
    EXPECT_EQ(reporter->events[1].Keys(), (std::vector<std::string>{"Event", "Error"}));
    EXPECT_EQ(reporter->events[1].Step(), "SettingsEnabledToggle TurnOnFailed");
    EXPECT_EQ(reporter->events[2].Step(), "TurnEnabledOn ProfileMissing");
}

// The exception type picks the step: an `OperationCanceledException` becomes a cancel, any other
// error a failure. A null error counts as a failure, not as a cancel.
TEST_F(AnalyticsFixture, ConfirmAccountFailureSeparatesCancellations) {
    analytics.Report_TurnHiddenOff_ConfirmAccount_Failed(std::make_exception_ptr(OperationCanceledException()));
    analytics.Report_TurnHiddenOff_ConfirmAccount_Failed(std::make_exception_ptr(std::runtime_error("x")));
    analytics.Report_TurnHiddenOff_ConfirmAccount_Failed(nullptr);
    EXPECT_EQ(reporter->Steps(), (std::vector<std::string>{"TurnHiddenOff ConfirmAccountCancel",
                                                           "TurnHiddenOff ConfirmAccountFailed",
                                                           "TurnHiddenOff ConfirmAccountFailed"}));
    // A cancel carries its step alone. Both failures carry a second parameter, and the null error
    // still gets one, so the parameter count doesn't depend on whether an error was given.
    EXPECT_EQ(reporter->events[0].parameters.size(), 1u);
    EXPECT_EQ(reporter->events[1].parameters.size(), 2u);
    EXPECT_EQ(reporter->events[2].parameters.size(), 2u);
}

TEST_F(AnalyticsFixture, GateEventsNameTheGatedItemAndIgnoreOtherPages) {
    auto card = SpaceCard(kSpace, true);
    // The gate event takes its item from the params of the page it is given, so the page needs the
    // typed params that belong to its gate.
    auto spaceGate = std::make_shared<TypedAppNavigationPage<SpaceRestrictedContentGatePageParams>>(
        AppPages::SpaceRestrictedContentGate, SpaceRestrictedContentGatePageParams{card, {}}, NavigationMenuBehaviour::Show);
    auto storyGate = std::make_shared<TypedAppNavigationPage<UserStoryRestrictedContentGatePageParams>>(
        AppPages::UserStoryRestrictedContentGate, UserStoryRestrictedContentGatePageParams{}, NavigationMenuBehaviour::Hide);
    // Holds the same card as the space gate but isn't a gate page, which shows that the page
    // decides whether an event is sent, not the card.
    auto detail = std::make_shared<TypedAppNavigationPage<FeedCardOrigin<SpaceCardResponse>>>(
        AppPages::Detail, FeedCardOrigin<SpaceCardResponse>(card), NavigationMenuBehaviour::Show);

    analytics.Report_Gate_Passed(detail);
    analytics.Report_Gate_Passed(nullptr);
    EXPECT_TRUE(reporter->events.empty());

    analytics.Report_Gate_TurnOnEnabled_Failed(spaceGate, std::make_exception_ptr(std::runtime_error("x")));
    analytics.Report_Gate_LoginButton(storyGate);
    ASSERT_EQ(reporter->events.size(), 2u);
    EXPECT_EQ(reporter->events[0].name, "RestrictedContentGate Space");
    // The method is named `TurnOnEnabled`, but the step uses `TurnEnabledOn` like the general
    // events.
    EXPECT_EQ(reporter->events[0].Step(), "TurnEnabledOn Failed");
    // The gated item goes after the error, so its index shifts: 2 here, but 1 in the login event
    // below, which has no error.
    EXPECT_EQ(reporter->events[0].Keys(), (std::vector<std::string>{"Event", "Error", "Space"}));
    EXPECT_EQ(reporter->events[0].parameters[2].Space, card);
    EXPECT_EQ(reporter->events[1].name, "RestrictedContentGate UserStory");
    EXPECT_EQ(reporter->events[1].Keys(), (std::vector<std::string>{"Event", "UserStory"}));
    EXPECT_EQ(reporter->events[1].parameters[1].UserStory, nullptr);  // no origin: sent empty
}

// The two refusals differ only in the method called. Step and keys are equal, so the reported
// events can't be told apart by them.
TEST_F(AnalyticsFixture, BothDownloadRefusalsReportTheSameStep) {
    auto card = SpaceCard(kSpace, true);
    analytics.Report_DownloadRefreshFailed_CardIsRestrictedAndUserHasHiddenTurnedOn(card);
    analytics.Report_DownloadRefreshFailed_NewSpaceIsRestrictedAndUserHasHiddenTurnedOn(card);
    for (const auto& e : reporter->events) {
        EXPECT_EQ(e.Step(), "DownloadRefreshFailed RestrictedContentIsHidden");
        EXPECT_EQ(e.Keys(), (std::vector<std::string>{"Event", "Space"}));
    }
}

}  // namespace
}  // namespace korvan::app
