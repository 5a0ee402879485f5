// Back requests: the walk of back steps and the navigation step at its bottom.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/commands/AppCommands.h"
#include "app/debug/AppDebugConsole.h"
#include "app/navigation/AppBackController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

// Wires a real controller to a fresh stack of pages and a fresh stack of back steps. The
// controller is declared last because it is built from the three members above it, and its own
// step is the first on the back stack, under those the tests add.
struct BackFixture : ::testing::Test {
    testing::TestRuntime runtime;
    std::shared_ptr<AppNavigation> navigation = std::make_shared<AppNavigation>();
    std::shared_ptr<AppBackCommandStack> stack = std::make_shared<AppBackCommandStack>();
    std::shared_ptr<AppCommands> commands = std::make_shared<AppCommands>(std::make_shared<AppDebugConsole>());
    AppBackController controller{navigation, stack, commands};

    void Back() { commands->Back->Execute(); }
    static AppNavigationPagePtr Page() { return std::make_shared<AppNavigationPage>(AppPages::Detail); }
};

TEST_F(BackFixture, BackClosesTheTopPageThenGoesHomeThenQuits) {
    auto a = Page();
    navigation->AddToStack(a);
    navigation->CurrentSection.SetValue(AppSections::Settings);
    int homeNotifications = 0;
    // The comparison adds 1 for Home and 0 for other sections. The current value, Settings,
    // arrives on subscribing and so adds nothing.
    auto sections = navigation->CurrentSection.Subscribe([&](const AppSections& s) { homeNotifications += s == AppSections::Home; });

    Back();
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    // One request does one thing: closing the last page does not also change the section.
    EXPECT_EQ(navigation->CurrentSection.Value(), AppSections::Settings);
    Back();
    EXPECT_EQ(navigation->CurrentSection.Value(), AppSections::Home);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Back();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // The single Home value came from the second request; the third quits without announcing Home
    // again.
    EXPECT_EQ(homeNotifications, 1);
}

TEST_F(BackFixture, ReturningHomeIsNotifiedEvenWhenHomeIsCurrent) {
    // A forced notification: a section whose section controller missed a value hears Home again.
    navigation->CurrentSection.SetValue(AppSections::User);
    int heard = 0;
    auto sections = navigation->CurrentSection.Subscribe([&](const AppSections&) { ++heard; });
    Back();
    // The first value is User, replayed on subscribing; the second is Home.
    EXPECT_EQ(heard, 2);
}

TEST_F(BackFixture, StepsAreTriedNewestFirstUntilOneHandles) {
    auto a = Page(), b = Page();
    navigation->AddToStack(a);
    navigation->AddToStack(b);
    std::vector<std::string> calls;
    // The result decides the walk: false hands the request to the next older step, true ends it.
    auto passes = std::make_shared<AppBackCommand>([&] { calls.push_back("passes"); return false; });
    auto blocks = std::make_shared<AppBackCommand>([&] { calls.push_back("blocks"); return true; });
    stack->AddOrMoveToTop(blocks);
    stack->AddOrMoveToTop(passes);
    Back();
    EXPECT_EQ(calls, (std::vector<std::string>{"passes", "blocks"}));
    // The controller's step lies under both and was not reached, so neither page was closed.
    EXPECT_EQ(navigation->PageStack().Count(), 2);  // the blocking step swallowed it

    stack->AddOrMoveToTop(blocks);  // moved, not duplicated
    // The two steps added here and the controller's own.
    EXPECT_EQ(stack->Count(), 3);
    calls.clear();
    Back();
    // Now on top, the blocking step ends the walk before the passing one is asked.
    EXPECT_EQ(calls, std::vector<std::string>{"blocks"});

    blocks->Dispose();  // a disposed step still on the stack answers false
    Back();
    // Both added steps answered false, so the request reached the controller's step, which closed
    // b and left a.
    EXPECT_EQ(navigation->PageStack().Count(), 1);
    EXPECT_TRUE(stack->Remove(blocks));
    EXPECT_FALSE(stack->Remove(blocks));
    EXPECT_FALSE(stack->Remove(nullptr));
}

TEST_F(BackFixture, AStepAskingForBackInsideTheWalkFails) {
    std::string failure;
    auto nested = std::make_shared<AppBackCommand>([&] {
        // Caught inside the step so that the message can be checked; the outer walk then goes on
        // as if the step had handled the request normally.
        try {
            stack->Execute();
        } catch (const std::logic_error& e) {
            failure = e.what();
        }
        return true;
    });
    stack->AddOrMoveToTop(nested);
    Back();
    // The guard rejects the nested request instead of starting a second walk over a stack that is
    // already being walked.
    EXPECT_EQ(failure, "already executing");
}

TEST_F(BackFixture, AThrowingStepLeavesBackWorking) {
    auto page = Page();
    navigation->AddToStack(page);
    auto throwing = std::make_shared<AppBackCommand>([]() -> bool { throw std::runtime_error("step failed"); });
    stack->AddOrMoveToTop(throwing);
    int failures = 0;
    // The exception does not come out of Execute; the command publishes it on this stream, so the
    // test counts it there.
    auto errors = commands->Back->ThrownExceptions().Subscribe([&](const std::exception_ptr&) { ++failures; });
    Back();
    EXPECT_EQ(failures, 1);
    // The throw ended the walk before the controller's step, so the page is still open.
    EXPECT_EQ(navigation->PageStack().Count(), 1);
    stack->Remove(throwing);
    Back();
    // The failed walk must have cleared its executing state, or this request would have been
    // refused like a nested one.
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    EXPECT_EQ(failures, 1);
}

TEST_F(BackFixture, ADisposedControllerTakesItsStepAway) {
    controller.Dispose();
    EXPECT_EQ(stack->Count(), 0);
    navigation->AddToStack(Page());
    Back();
    // With the controller's step gone nothing handles the request, so the page stays.
    EXPECT_EQ(navigation->PageStack().Count(), 1);
}

TEST_F(BackFixture, EachReleaseOfTheBackKeyIsOneRequest) {
    AndroidBackButtonHandler handler(commands);
    for (int i = 0; i < 3; ++i) navigation->AddToStack(Page());
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    // The runtime's tick comes before the handler's, since it makes the injected key state current
    // for the frame that the handler then reads.
    runtime.Tick();
    handler.Tick();
    EXPECT_EQ(navigation->PageStack().Count(), 3);  // held down: nothing yet
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    runtime.Tick();
    handler.Tick();
    runtime.Tick();
    handler.Tick();
    // Four handler ticks would be too many if it looked at the key's state alone; the frame after
    // the release finds no new release, so the count goes from 3 to 2 and no further.
    EXPECT_EQ(navigation->PageStack().Count(), 2);
}

}  // namespace
}  // namespace korvan::app
