// Blocks against the loopback backend: what is refused, the confirmation or the login first, the
// loading page until the last answer, the refresh and the return Home, and the failure alerts.

#include <gmock/gmock.h>

#include "backend/controllers/BlockControllers.h"
#include "backend/tests/controllers/ContentTestSupport.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;

// Fixture for the block commands. It adds a refresh counter to the content fixture, so a test can
// tell a block that took effect from one that was refused, is still waiting or has failed.
class BlockControllersTest : public ContentControllerTest {
protected:
    BlockControllersTest() {
        // The lambda captures the fixture itself. The handle is a member of this class, so it is
        // destroyed before the base destructor disposes the container.
        refreshed_ = commands_->ObserveRefreshFeeds().Subscribe([this](const rx::Unit&) { ++refreshes_; });
    }
    // Gives the route without its "/api/v2" prefix, for instance "/Space/<id>/Block". Routes
    // registered on the server add the prefix by hand, while AwaitRequests adds it itself, so
    // passing it a prefixed path would match nothing.
    static std::string BlockPath(const std::string& kind, const Guid& id) { return "/" + kind + "/" + id.ToString() + "/Block"; }

    // Declared before the subscription handle, so the counter still exists while the handle is
    // being destroyed.
    int refreshes_ = 0;
    DisposablePtr refreshed_;
};

// Runs the refused cases first and ends with one that is accepted. Without that last step the test
// would also pass if the commands did nothing at all.
TEST_F(BlockControllersTest, TheUsersOwnThingsAreNeverBlocked) {
    const Guid myCompany = kC;
    // Ownership is judged against this profile: its user id covers the user and the story, its
    // company id covers the space and the company page.
    LogIn(kMe, myCompany);
    auto ownStory = Story(kA);
    // Story() sets no more than the card's id, so the author has to be filled in before the story
    // counts as the user's own.
    ownStory->User = User(kMe, "Me");
    struct Case {
        std::string name;
        std::function<void()> block;
    };
    // The lambdas capture by reference, which is fine because they run inside this function while
    // ownStory and myCompany are alive.
    const Case cases[] = {
        {"a space of the own company", [&] { commands_->BlockSpace.Execute(CompanySpace(kA, myCompany)); }},
        {"the user himself", [&] { commands_->BlockUser.Execute(User(kMe, "Me")); }},
        {"an own story", [&] { commands_->BlockUserStory.Execute(ownStory); }},
        {"the own company", [&] { commands_->BlockCompany.Execute(Company(myCompany, "Mine")); }},
        {"no item", [&] { commands_->BlockSpace.Execute(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        EXPECT_EQ(native_.alerts->ShownCount(), 0);
        // The event list is not cleared between cases, so an event reported by an early case also
        // fails the later ones. A refusal leaves no trace, not even a prompt event.
        EXPECT_TRUE(analytics_->events.empty());
    }
    // Someone else's company space is another matter.
    commands_->BlockSpace.Execute(CompanySpace(kA, kB));
    // The space belongs to kB while the user belongs to kC, so the confirmation opens.
    EXPECT_EQ(TopAlert().Title, "Space-Block-Confirm-Title");
}

// Follows one successful block from start to end. The gate holds the answer back, which makes the
// state between sending and answering observable.
TEST_F(BlockControllersTest, ABlockWaitsBehindTheLoadingPageThenRefreshesAndGoesHome) {
    // Only the body gets a text. Other terms show their own key, which is why the button below is
    // compared with "User-Block-Confirm-Continue-Button".
    Terms({{"User-Block-Confirm-Body", "Block {[user-name]}?"}});
    LogIn();
    Gate answer;
    server_.On("POST", "/api/v2" + BlockPath("Profile", kB)).Reply(200, "{}", "application/json").Handle(answer.Wait());
    // A section other than Home and a page on the stack are set up first; otherwise the return
    // Home and the emptied stack could not be told from the starting state.
    navigation_->CurrentSection.SetValue(app::AppSections::Search);
    PushDetail(Space(kA));

    commands_->BlockUser.Execute(User(kB, "Bee"));
    EXPECT_EQ(TopAlert().Message, "Block Bee?");
    EXPECT_EQ(TopAlert().Buttons.back().Text, "User-Block-Confirm-Continue-Button");
    native_.alerts->Press(native::AlertButtonRole::Positive);
    // Checked with no frame stepped since the press, so the loading page has to appear within the
    // press itself.
    EXPECT_TRUE(LoadingShown());
    // The request is recorded although its answer is still held, so the refresh count below is
    // read while the block is truly in flight.
    ASSERT_TRUE(AwaitRequests("POST", BlockPath("Profile", kB)));
    EXPECT_EQ(refreshes_, 0);

    answer.Open();
    ASSERT_TRUE(RunUntil([&] { return refreshes_ == 1; }));
    EXPECT_EQ(navigation_->PageStack().Count(), 0);
    EXPECT_EQ(navigation_->CurrentSection.Value(), app::AppSections::Home);
    // The last step ends in a bare colon: that event has an "Event" parameter with empty text. An
    // event lacking the parameter would read "BlockUser:-".
    EXPECT_THAT(analytics_->Steps(), ElementsAre("BlockUser:Prompt", "BlockUser:PromptContinue", "BlockUser:"));
    EXPECT_THAT(analytics_->events[0].Keys(), ElementsAre("Event", "User"));
}

// Overlaps two blocks of the same kind, one that succeeds and one that fails. The loading page
// belongs to both, so it may go only when the pending count has dropped from 2 to 0.
TEST_F(BlockControllersTest, TheSharedLoadingPageStaysUntilTheLastAnswer) {
    LogIn();
    Gate first, second;
    server_.On("POST", "/api/v2" + BlockPath("Space", kA)).Reply(200, "{}", "application/json").Handle(first.Wait());
    // A 500 with an empty body carries no error record, so the failure is later told as an http
    // error.
    server_.On("POST", "/api/v2" + BlockPath("Space", kB)).Reply(500, "", "application/json").Handle(second.Wait());
    // Resolved from the container to read the pending count of the controller that the commands
    // reach.
    auto blocks = container_->Resolve<SpaceBlockController>();

    commands_->BlockSpace.Execute(Space(kA));
    native_.alerts->Press(native::AlertButtonRole::Positive);
    commands_->BlockSpace.Execute(Space(kB));
    native_.alerts->Press(native::AlertButtonRole::Positive);
    ASSERT_TRUE(AwaitRequests("POST", BlockPath("Space", kB)));
    EXPECT_EQ(blocks->PendingRequests(), 2);

    first.Open();
    ASSERT_TRUE(RunUntil([&] { return refreshes_ == 1; }));
    EXPECT_TRUE(LoadingShown());  // the stack went, the second request still waits
    // Exactly one page is left, and the check before it shows that this is the loading page.
    ASSERT_EQ(navigation_->PageStack().Count(), 1);

    second.Open();
    // Both confirmations were closed by their presses, so the one open alert is the failure alert.
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(TopAlert().Title, "Space-Block-Failed-HttpError-Title");
}

// Runs the three failure kinds through one table and checks after each that the section stayed
// put. Each case has its own company id and therefore its own route.
TEST_F(BlockControllersTest, AFailedBlockShowsTheAlertOfItsKindAndChangesNothing) {
    // The first text uses "company-name" and the second "companyname", and both are filled with
    // "Co". The offline failure has no status, so its "{[http-code]}" stays in the message as
    // written.
    Terms({{"Company-Block-Failed-HttpError-Body", "{[company-name]} failed with {[http-code]}"},
           {"Company-Block-Failed-NoInternet-Body", "{[companyname]} offline {[http-code]}"}});
    LogIn();
    struct Case {
        std::string name;
        Guid company;
        int status;
        std::string body;
        bool online;
        std::string title, message;
    };
    // The 404 of the offline case does not reach the alert, because the connection is off. The
    // last case has a JSON error record as its body, which turns the failure into UnknownError;
    // with no terms for it, the keys themselves are expected.
    const Case cases[] = {
        {"http error", kA, 404, "", true, "Company-Block-Failed-HttpError-Title", "Co failed with 404"},
        {"offline", kB, 404, "", false, "Company-Block-Failed-NoInternet-Title", "Co offline {[http-code]}"},
        {"error record", kC, 409, R"({"status":409,"title":"Conflict"})", true,
         "Company-Block-Failed-UnknownError-Title", "Company-Block-Failed-UnknownError-Body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.On("POST", "/api/v2" + BlockPath("Company", c.company)).Reply(c.status, c.body, "application/json");
        SetOnline(c.online);
        // Set again in every round, so the check below compares with a known value that is not
        // Home.
        navigation_->CurrentSection.SetValue(app::AppSections::Settings);
        commands_->BlockCompany.Execute(Company(c.company, "Co"));
        native_.alerts->Press(native::AlertButtonRole::Positive);
        ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
        EXPECT_EQ(TopAlert().Title, c.title);
        EXPECT_EQ(TopAlert().Message, c.message);
        EXPECT_EQ(TopAlert().Buttons.at(0).Text, "Company-Block-Failed-Continue-Button");
        EXPECT_FALSE(LoadingShown());
        EXPECT_EQ(navigation_->CurrentSection.Value(), app::AppSections::Settings);
        EXPECT_EQ(analytics_->Steps().back(), "BlockCompany:Failed");
        // Closes the failure alert. Left open, it would make the next round's wait for exactly one
        // open alert wrong.
        native_.alerts->Press(native::AlertButtonRole::Positive);
        SetOnline(true);
    }
    EXPECT_EQ(refreshes_, 0);
}

// The test plays the login page itself: it catches the parameters of OpenLogin, logs the user in
// and then calls the result callback.
TEST_F(BlockControllersTest, ALoggedOutBlockAsksForALoginThenConfirms) {
    Terms({{"Space-Block-Login-Required-Prompt-Body", "Log in to block {[space-title]}"}});
    std::vector<app::LoginPageParams> logins;
    // The handle stays in a local variable so that the subscription lasts for the whole test.
    auto opened = commands_->OpenLogin.Subscribe([&](const app::LoginPageParams& params) { logins.push_back(params); });
    auto card = Space(kA);
    card->Title = "Dune";
    commands_->BlockSpace.Execute(card);
    EXPECT_EQ(TopAlert().Title, "Space-Block-Login-Required-Prompt-Title");
    EXPECT_EQ(TopAlert().Message, "Log in to block Dune");
    native_.alerts->Press(native::AlertButtonRole::Positive);
    ASSERT_EQ(logins.size(), 1u);
    // The user model is logged in before the callback reports success, so the resumed block finds
    // a profile and a logged-in user.
    LogIn();
    logins[0].OnLoginResult(true);
    // No second Execute was needed: the callback carried on with the same space and opened the
    // confirmation.
    EXPECT_EQ(TopAlert().Title, "Space-Block-Confirm-Title");
    native_.alerts->Press(native::AlertButtonRole::Negative);
    EXPECT_FALSE(LoadingShown());
    EXPECT_THAT(analytics_->Steps(), ElementsAre("BlockSpace:NotLoggedIn", "BlockSpace:LoginStart",
                                                 "BlockSpace:LoginSuccess", "BlockSpace:Prompt",
                                                 "BlockSpace:PromptCancel"));
    // The parameters are gone with the alert.
    EXPECT_FALSE(container_->Resolve<SpaceBlockController>()->GetParameterValue("space-title").has_value());
}

// Disposes the controller while its request is in flight and then lets the answer arrive, which
// must no longer cause a refresh.
TEST_F(BlockControllersTest, DisposingDropsAPendingBlockAndItsLoadingPage) {
    LogIn();
    Gate answer;
    server_.On("POST", "/api/v2" + BlockPath("UserStory", kA)).Reply(200, "{}", "application/json").Handle(answer.Wait());
    commands_->BlockUserStory.Execute(Story(kA));
    native_.alerts->Press(native::AlertButtonRole::Positive);
    ASSERT_TRUE(AwaitRequests("POST", BlockPath("UserStory", kA)));
    EXPECT_TRUE(LoadingShown());

    container_->Resolve<UserStoryBlockController>()->Dispose();
    EXPECT_FALSE(LoadingShown());
    answer.Open();
    // The result is ignored on purpose. This gives a late refresh a bounded chance to happen,
    // since checking straight after opening the gate would prove nothing.
    runtime_.RunUntil([&] { return refreshes_ > 0; }, 200);
    EXPECT_EQ(refreshes_, 0);
}

}  // namespace
}  // namespace korvan::backendtests
