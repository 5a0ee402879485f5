// Likes, bookmarks and subscriptions against the loopback backend: the optimistic change and its
// rollback, the login prompt, the failure alerts, the counters and the analytics.

#include <functional>

#include <gmock/gmock.h>

#include "backend/buckets/FeedCardsBucket.h"
#include "backend/controllers/SpaceRelationControllers.h"
#include "backend/controllers/SubscribeControllers.h"
#include "backend/controllers/UserStoryLikesController.h"
#include "backend/records/FeedResponse.h"
#include "backend/tests/controllers/ContentTestSupport.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Fixture for the like, bookmark and subscribe tests. The helpers put an item in the controllers'
// store and return the same object, so a test can toggle a copy and read the outcome from the
// pointer it holds.
class RelationControllersTest : public ContentControllerTest {
protected:
    // The flag is set before the card is stored. It decides the direction of the first toggle:
    // true leads to a DELETE, false to a POST.
    std::shared_ptr<SpaceCardResponse> StoredSpace(const Guid& id, bool liked) {
        auto card = Space(id);
        card->IsLiked = liked;
        cards_->Add(card);
        return card;
    }
    std::shared_ptr<UserDetailPageResponse> StoredUserPage(const Guid& id, int subscribers, bool subscribed) {
        auto page = std::make_shared<UserDetailPageResponse>();
        page->User = User(id, "Someone");
        page->SubscribersCount = subscribers;
        page->IsSubscribed = subscribed;
        userPages_->Add(page);
        return page;
    }
    // Counts the executions of the reset of a personal feed's shared bucket.
    std::shared_ptr<int> CountResets(FeedTypes type) {
        // The counter lives on the heap because the lambda goes on increasing it after this method
        // has returned. The test and the lambda share ownership.
        auto count = std::make_shared<int>(0);
        auto bucket = container_->Resolve<FeedCardsBucket::Factory>()->Create(
            std::make_shared<FeedResponse>("", Guid::Empty(), type));
        // The subscription moves into resets_ so that it lasts as long as the fixture. Call this
        // before the toggle under test, as only later resets are counted.
        resets_.push_back(
            bucket->Reset().Subscribe([count](const std::shared_ptr<LoadFeedCardsPageResponse>&) { ++*count; }));
        return count;
    }
    // Gives the path without the "/api/v2" prefix, for example "/Space/<kA>/Like". Answer and
    // RequestsTo take it in this form, while server_.On needs the prefix put in front.
    static std::string Path(const std::string& kind, const Guid& id, const std::string& what) {
        return "/" + kind + "/" + id.ToString() + "/" + what;
    }

    std::vector<DisposablePtr> resets_;
};

TEST_F(RelationControllersTest, AToggleChangesTheStoredFlagAtOnceAndAFailureRollsItBackWithAnAlert) {
    LogIn();
    Answer("DELETE", Path("Space", kA, "Like"));
    // Removing the like succeeds and adding it fails, so one card runs through both outcomes: true
    // to false and kept, then false to true and back to false.
    server_.On("POST", "/api/v2" + Path("Space", kA, "Like")).Reply(404, "");
    auto likes = container_->Resolve<SpaceLikesController>();
    auto likesFeed = CountResets(FeedTypes::Likes);
    auto card = StoredSpace(kA, true);
    // The space's page has to be open, or the failure below would roll back without showing an
    // alert.
    PushDetail(card);

    likes->ToggleState(Space(kA));  // a copy of the card: the stored one is the one that changes
    // Read before RunUntil, so this proves that the flag and the likes feed change at the toggle
    // and do not wait for the answer.
    EXPECT_FALSE(card->IsLiked);
    EXPECT_EQ(*likesFeed, 1);
    // The event is reported once the answer is in, which makes it the signal that the request is
    // over. Only then does the next check show that success keeps the new flag.
    ASSERT_TRUE(RunUntil([&] { return analytics_->events.size() == 1; }));
    EXPECT_FALSE(card->IsLiked);
    EXPECT_EQ(RequestsTo("DELETE", Path("Space", kA, "Like")), 1u);

    likes->ToggleState(card);
    // The like is visible first and is taken back when the 404 arrives. By the time the alert is
    // on screen, the rollback has been done.
    EXPECT_TRUE(card->IsLiked);
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
    EXPECT_FALSE(card->IsLiked);
    EXPECT_EQ(TopAlert().Title, "Space-Like-Failed-HttpError-Title");
    EXPECT_EQ(TopAlert().Message, "Space-Like-Failed-HttpError-Body");
    ASSERT_EQ(TopAlert().Buttons.size(), 1u);
    EXPECT_EQ(TopAlert().Buttons[0].Text, "Space-Like-Failed-Error-Continue-Button");
    EXPECT_THAT(analytics_->Steps(), ElementsAre("SpaceLike:LikeRemove", "SpaceLike:LikeFailed"));
    // Index 1 is the failed like, as index 0 holds the successful removal. The error is present
    // here because a like, unlike a removal, reports it.
    const auto* error = analytics_->events[1].Find("Error");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->Error);
    EXPECT_THAT(analytics_->events[1].Keys(), ElementsAre("Event", "Space", "Error"));
}

TEST_F(RelationControllersTest, EachFailureKindChoosesItsAlertAndAnUnsetFailureIsReportedWithoutTheError) {
    LogIn();
    auto bookmarks = container_->Resolve<SpaceBookmarksController>();
    auto storyLikes = container_->Resolve<UserStoryLikesController>();
    auto companies = container_->Resolve<CompanySubscribeController>();
    auto users = container_->Resolve<UserSubscribeController>();
    // One row per failure. The toggle lambda prepares the item's flag and page, method and path
    // name the request it must lead to, and title and event are the expected outcome.
    struct Case {
        std::string name;
        std::function<void()> toggle;  // pushes the item's page and toggles it
        std::string method, path;
        int status;
        std::string body;
        bool online;
        std::string title, event;
    };
    // A body that parses as an error record selects the UnknownError texts. The empty 404 and the
    // HTML 500 in the other rows give the HttpError texts instead.
    const std::string record = R"({"status":403,"title":"Forbidden"})";
    const Case cases[] = {
        {"bookmark removal offline",
         [&] {
             // The card starts bookmarked so that the toggle is a removal. The row's 404 plays no
             // part in the expected title: being offline decides it, hence No-Internet and not
             // HttpError.
             auto card = Space(kA);
             card->IsBookmarked = true;
             cards_->Add(card);
             PushDetail(card);
             bookmarks->ToggleState(card);
         },
         "DELETE", Path("Space", kA, "Bookmark"), 404, "", false, "Space-Bookmark-Remove-Failed-No-Internet-Title",
         "SpaceBookmark:RemoveBookmarkFailed"},
        {"story like with an error record",
         [&] {
             auto story = Story(kB);
             cards_->Add(story);
             // The open page carries the story wrapped in its origin, not the bare card. The
             // controller must still recognise it as the page of the story being toggled.
             Push(app::AppPages::UserStory, app::FeedCardOrigin<UserStoryCardResponse>(story));
             storyLikes->ToggleState(story);
         },
         "POST", Path("UserStory", kB, "Like"), 403, record, true, "UserStory-Like-Failed-UnknownError-Title",
         "UserStoryLike:LikeFailed"},
        {"company unsubscribe from a space of the company",
         [&] {
             auto page = Company(kC, "Co");
             page->SetIsSubscribed(true);
             companies_->Add(page);
             // The page on top is a space that belongs to company kC, not the company's own page.
             // That is enough for the unsubscribe alert to appear.
             PushDetail(CompanySpace(kA, kC));
             companies->ToggleState(page);
         },
         "DELETE", Path("Company", kC, "Subscribe"), 500, "<html>down</html>", true,
         "Company-Unsubscribe-Failed-HttpError-Title", "CompanySubscribe:UnsubscribeFailed"},
        {"user subscribe",
         [&] {
             auto page = StoredUserPage(kB, 0, false);
             Push(app::AppPages::UserDetail, page);
             users->ToggleState(page);
         },
         "POST", Path("Profile", kB, "Subscribe"), 404, "", true, "User-Subscribe-Failed-HttpError-Title",
         "UserSubscribe:SubscribeFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack and the events are emptied so that neither a page nor an event of the previous
        // row can satisfy the checks of this one.
        navigation_->ClearStack();
        analytics_->events.clear();
        server_.On(c.method, "/api/v2" + c.path).Reply(c.status, c.body, "application/json");
        SetOnline(c.online);
        // ShownCount covers the alerts on screen at the moment, so the wait is for one more than
        // before the toggle.
        const int before = native_.alerts->ShownCount();
        c.toggle();
        ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() > before; }));
        EXPECT_EQ(TopAlert().Title, c.title);
        // Nothing is awaited between the alert and this check, so the failure event must have been
        // reported by the time the alert shows.
        ASSERT_FALSE(analytics_->events.empty());
        EXPECT_EQ(analytics_->Steps().back(), c.event);
        const auto* error = analytics_->events.back().Find("Error");
        ASSERT_NE(error, nullptr);
        // The HTTP method doubles as the direction. Both directions send an "Error" parameter, but
        // it is empty for the two DELETE rows and filled for the two POST rows.
        const bool isUnset = c.method == "DELETE";
        EXPECT_EQ(static_cast<bool>(error->Error), !isUnset);
        // Closes the alert and restores the connection, so the offline row does not affect the
        // rows after it.
        native_.alerts->Press(native::AlertButtonRole::Positive);
        SetOnline(true);
    }
}

TEST_F(RelationControllersTest, AFailureShowsNoAlertOnceItsPageIsGoneButAViewerFailureDoes) {
    LogIn();
    server_.On("POST", "/api/v2" + Path("Space", kA, "Like")).Reply(404, "");
    server_.On("POST", "/api/v2" + Path("Space", kB, "Like")).Reply(404, "");
    auto likes = container_->Resolve<SpaceLikesController>();

    auto listed = StoredSpace(kA, false);
    likes->ToggleState(listed);  // from a list: no page of the space on top
    // No alert is expected, so the analytics event is the only sign that the failure has been
    // handled. The flag is still rolled back.
    ASSERT_TRUE(RunUntil([&] { return analytics_->events.size() == 1; }));
    EXPECT_FALSE(listed->IsLiked);
    EXPECT_EQ(native_.alerts->ShownCount(), 0);

    auto inViewer = StoredSpace(kB, false);
    // With the viewer open, the failure is told even though no page of the space was pushed. The
    // menu page that covers the viewer before the wait must not suppress the alert either.
    navigation_->AddToStack(std::make_shared<app::AppNavigationPage>(app::AppPages::Viewer));
    likes->ToggleState(inViewer);
    navigation_->AddToStack(std::make_shared<app::AppNavigationPage>(app::AppPages::ViewerMenu));
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
    EXPECT_EQ(TopAlert().Title, "Space-Like-Failed-HttpError-Title");
}

TEST_F(RelationControllersTest, AFailureTextCanShowTheHttpStatusWhileItsAlertIsOnScreen) {
    // The controller fills in {[http-code]} when the text is shown. Both texts contain it, so the
    // test covers a failure with a status and one without.
    Terms({{"Space-Bookmark-Failed-HttpError-Body", "Failed with {[http-code]}."},
           {"Space-Bookmark-Failed-No-Internet-Body", "Offline{[http-code]}."}});
    LogIn();
    server_.On("POST", "/api/v2" + Path("Space", kA, "Bookmark")).Reply(404, "");
    auto bookmarks = container_->Resolve<SpaceBookmarksController>();
    auto card = StoredSpace(kA, false);
    PushDetail(card);

    bookmarks->ToggleState(card);
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() == 1; }));
    EXPECT_EQ(TopAlert().Message, "Failed with 404.");
    native_.alerts->Press(native::AlertButtonRole::Positive);
    // The status is offered only while its alert is open. After the button press the controller
    // has no value for it, so it cannot leak into a later text.
    EXPECT_FALSE(bookmarks->GetParameterValue("http-code").has_value());

    SetOnline(false);
    // The 404 took the bookmark back, so this toggle adds it again and uses the
    // "Space-Bookmark-Failed" texts, not the removal ones.
    bookmarks->ToggleState(card);
    // Counts with All because the first alert is closed: All still includes it, whereas ShownCount
    // would be back at 1.
    ASSERT_TRUE(RunUntil([&] { return native_.alerts->All().size() == 2; }));
    EXPECT_EQ(TopAlert().Message, "Offline{[http-code]}.");  // no status to show: left as written
}

TEST_F(RelationControllersTest, ALoggedOutToggleAsksForALoginAndThenOnlySets) {
    std::vector<app::LoginPageParams> logins;
    // The login page is not opened here. The test keeps the parameters and plays the login result
    // itself through OnLoginResult.
    auto opened = commands_->OpenLogin.Subscribe([&](const app::LoginPageParams& params) { logins.push_back(params); });
    Answer("POST", Path("Space", kA, "Like"));
    auto likes = container_->Resolve<SpaceLikesController>();
    auto unliked = StoredSpace(kA, false);
    auto liked = StoredSpace(kB, true);

    likes->ToggleState(unliked);
    // The prompt appears within the toggle, so there is no wait. The flag stays untouched until
    // the login has succeeded.
    ASSERT_EQ(native_.alerts->ShownCount(), 1);
    EXPECT_EQ(TopAlert().Title, "Space-Like-Login-Required-Prompt-Title");
    ASSERT_EQ(TopAlert().Buttons.size(), 2u);
    EXPECT_EQ(TopAlert().Buttons[0].Text, "Space-Like-Login-Required-Prompt-Cancel-Button");
    EXPECT_FALSE(unliked->IsLiked);
    native_.alerts->Press(native::AlertButtonRole::Positive);
    ASSERT_EQ(logins.size(), 1u);
    // The user must be logged in before the callback runs, as the callback carries on with the
    // like at once.
    LogIn();
    logins[0].OnLoginResult(true);
    EXPECT_TRUE(unliked->IsLiked);
    // Four events make up the first run: not logged in, login start, login success and the like
    // itself.
    ASSERT_TRUE(RunUntil([&] { return analytics_->events.size() == 4; }));
    EXPECT_EQ(RequestsTo("POST", Path("Space", kA, "Like")), 1u);

    // Logged out again: a liked space's toggle also means "like", which it already is.
    user_->IsLoggedIn.SetValue(false);
    likes->ToggleState(liked);
    native_.alerts->Press(native::AlertButtonRole::Positive);
    ASSERT_EQ(logins.size(), 2u);
    user_->IsLoggedIn.SetValue(true);
    logins[1].OnLoginResult(true);
    // The space was already liked, so after the login there is nothing to send. Its run ends after
    // three events, which makes seven in total.
    EXPECT_TRUE(liked->IsLiked);
    EXPECT_EQ(RequestsTo("DELETE", Path("Space", kB, "Like")), 0u);
    EXPECT_EQ(RequestsTo("POST", Path("Space", kB, "Like")), 0u);
    EXPECT_THAT(analytics_->Steps(),
                ElementsAre("SpaceLike:LikeNotLoggedIn", "SpaceLike:LikeLoginStart", "SpaceLike:LikeLoginSuccess",
                            "SpaceLike:Like", "SpaceLike:LikeNotLoggedIn", "SpaceLike:LikeLoginStart",
                            "SpaceLike:LikeLoginSuccess"));
}

TEST_F(RelationControllersTest, CountersMoveWithTheFlagAndNeverGoBelowZero) {
    LogIn();
    // Registers 3 kinds x 4 ids x 2 actions x 2 methods = 48 successful answers. Some combinations
    // are not used, but no toggle below can fail and roll a counter back.
    for (const auto* path : {"/UserStory/", "/Company/", "/Profile/"}) {
        for (const auto& id : {kA, kB, kC, kMe}) {
            for (const auto* what : {"/Like", "/Subscribe"}) {
                Answer("POST", path + id.ToString() + what);
                Answer("DELETE", path + id.ToString() + what);
            }
        }
    }
    auto story = Story(kA);
    story->IsLiked = true;
    cards_->Add(story);
    container_->Resolve<UserStoryLikesController>()->ToggleState(story);
    EXPECT_FALSE(story->IsLiked);
    // The story is marked as liked while its count has nothing to take away. The count stops at 0,
    // and the next like gives 1, so no hidden -1 is carried along.
    EXPECT_EQ(story->LikesCount, 0);
    container_->Resolve<UserStoryLikesController>()->ToggleState(story);
    EXPECT_EQ(story->LikesCount, 1);

    auto company = Company(kB, "Co");
    company->SetIsSubscribed(true);
    companies_->Add(company);
    container_->Resolve<CompanySubscribeController>()->ToggleState(company);
    EXPECT_FALSE(company->IsSubscribed());
    EXPECT_EQ(company->SubscribersCount(), 0);

    // A company card that has no stored page becomes one.
    auto card = CompanySpace(kA, kC);
    // The command gets the company from the card, and no page for kC has been stored. The stored
    // page takes its name from the card, and its count goes from 0 to 1.
    commands_->SubscribeToCompany.Execute(card->Company());
    std::shared_ptr<CompanyPageResponse> stored;
    ASSERT_TRUE(companies_->TryGet(kC, stored));
    EXPECT_EQ(stored->Name(), "Co");
    EXPECT_TRUE(stored->IsSubscribed());
    EXPECT_EQ(stored->SubscribersCount(), 1);

    // Subscribing to a user also counts on the logged-in user's own page.
    auto mine = StoredUserPage(kMe, 0, false);
    auto other = StoredUserPage(kA, 3, false);
    auto users = container_->Resolve<UserSubscribeController>();
    users->ToggleState(other);
    EXPECT_EQ(other->SubscribersCount, 4);
    EXPECT_EQ(mine->UserSubscriptionsCount, 1);
    // Three more toggles take the other user's count from 4 to 3, 4 and 3, and the own count from
    // 1 to 0, 1 and 0. None of them waits for the previous answer.
    users->ToggleState(other);
    users->ToggleState(other);
    users->ToggleState(other);
    EXPECT_FALSE(other->IsSubscribed);
    EXPECT_EQ(other->SubscribersCount, 3);
    EXPECT_EQ(mine->UserSubscriptionsCount, 0);
    // Two story toggles, two company ones and four user ones give eight events, so this waits
    // until the last request is answered.
    ASSERT_TRUE(RunUntil([&] { return analytics_->events.size() == 8; }));
}

TEST_F(RelationControllersTest, ACompanyToggleResetsBothCompanyFeedsAndSuccessfulSubscribesAreAnnounced) {
    LogIn();
    Answer("POST", Path("Company", kC, "Subscribe"));
    Answer("POST", Path("Profile", kB, "Subscribe"));
    auto creators = CountResets(FeedTypes::SubscribedCreators);
    auto subscriptions = CountResets(FeedTypes::Subscriptions);
    auto companies = container_->Resolve<CompanySubscribeController>();
    auto users = container_->Resolve<UserSubscribeController>();
    // Both controllers write into one list, although one announces a company page and the other a
    // user profile. The ids are enough to tell them apart.
    std::vector<Guid> announced;
    auto companySubscribed = companies->OnSubscribed().Subscribe(
        [&](const std::shared_ptr<CompanyPageResponse>& page) { announced.push_back(page->Uuid()); });
    auto userSubscribed = users->OnSubscribed().Subscribe(
        [&](const std::shared_ptr<UserProfileResponse>& user) { announced.push_back(user->Uuid()); });

    companies->ToggleState(Company(kC, "Co"));
    // The feeds are reset at the toggle, before the answer. The announcements below are awaited,
    // as they follow the successful answers.
    EXPECT_EQ(*creators, 1);
    EXPECT_EQ(*subscriptions, 1);
    users->ToggleState(StoredUserPage(kB, 0, false));
    ASSERT_TRUE(RunUntil([&] { return announced.size() == 2; }));
    EXPECT_THAT(announced, UnorderedElementsAre(kC, kB));  // the two answers race
}

}  // namespace
}  // namespace korvan::backendtests
