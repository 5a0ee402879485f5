// Swiping between user stories over a feed's bucket, with the app shell's services and the
// backend's state as their installers bind them, the feed's further pages from the loopback
// backend and the native fakes.

#include <future>
#include <map>
#include <mutex>
#include <set>

#include <gmock/gmock.h>

#include "app/commands/AppShellServicesInstaller.h"
#include "app/stories/AppUserStoryPageSwipeHandler.h"
#include "app/tests/AppTestSupport.h"
#include "backend/buckets/FeedBucketRepository.h"
#include "backend/installers/BackendAppBackendInstaller.h"
#include "backend/records/FeedResponse.h"
#include "backend/seams/AppDevicePrefs.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "core/actions/ActionHandlerManagers.h"
#include "platform/di/DiContainer.h"
#include "platform/native/fakes/FakeNative.h"

namespace korvan::app {
namespace {

using ::testing::ElementsAre;
using backendtests::kA;
using backendtests::kB;
using backendtests::LoopbackReply;
using backendtests::RecordedRequest;
using Origin = FeedCardOrigin<UserStoryCardResponse>;

// Pads the number to twelve digits, so Story(7) is 5a000000-0000-4000-8000-000000000007. The fixed
// form lets ShownStory turn a page's card back into its number.
Guid Story(int n) { return Guid::Parse(fmt::format("5a000000-0000-4000-8000-{:012d}", n)); }

// Results name only the type and guid of each card. The cards have to be put in the repository
// with Store, or the page refers to stories nobody knows. The row count is a constant and does not
// follow the list.
std::string PageJson(const std::vector<int>& stories, bool isLastPage) {
    nlohmann::json results = nlohmann::json::array();
    for (int n : stories) results.push_back({{"contentType", UserStoryCardResponse::CONTENT_TYPE}, {"guid", Story(n).ToString()}});
    return nlohmann::json{{"rowCount", 100}, {"isLastPage", isLastPage}, {"results", results}}.dump();
}

LoopbackReply Reply(int status, std::string body) {
    LoopbackReply reply;
    reply.Status = status;
    reply.Body = std::move(body);
    return reply;
}

class UserStorySwipeTest : public backendtests::EndpointTest {
protected:
    UserStorySwipeTest() {
        // The bindings that stand for outside services come before the installers, and the
        // installers before ResolveRoots and Initialize, so that everything the roots ask for is
        // bound by then.
        container->Bind<IAnalyticsReporter>().FromInstance(
            std::static_pointer_cast<IAnalyticsReporter>(std::make_shared<testsupport::RecordingAnalyticsReporter>()));
        container->Bind<IAppBackendService>().FromInstance(std::static_pointer_cast<IAppBackendService>(service_));
        container->Bind<korvan::AppDevicePrefs>().FromInstance(std::make_shared<korvan::AppDevicePrefs>());
        container->Install<AppShellServicesInstaller>();
        container->Install<BackendAppBackendInstaller>();
        container->ResolveRoots();
        container->Initialize();
        runtime_.Tick();  // the start-up refresh, which empties the buckets, is over
        server_.On("GET", "/api/v2/Feed/" + kA.ToString() + "/SpaceUserStories")
            .Handle([served = served_](const RecordedRequest& request, LoopbackReply& reply) {
                // The handler captures the shared Served object and not the fixture, and copies
                // the hold out under the lock. Waiting happens outside it, so the test can still
                // take the mutex while a request is held.
                std::shared_future<void> hold;
                {
                    std::lock_guard lock(served->mutex);
                    hold = served->hold;
                }
                // Without HoldPages the future is default-made and not valid, and waiting on such
                // a future is undefined, hence the check.
                if (hold.valid()) hold.wait();
                std::lock_guard lock(served->mutex);
                // Looked up after the wait, so a held request gets the pages as they stand at its
                // release. A request without PageNr looks for "" and ends as a 404.
                const auto found = served->pages.find(request.Param("PageNr").value_or(""));
                reply = found == served->pages.end() ? Reply(404, "") : found->second;
                // Set last because the line above replaces the whole reply, content type included.
                reply.ContentType = "application/json";
            });
    }
    ~UserStorySwipeTest() override {
        // Comes first so that no page request is still waiting on the hold while the container is
        // disposed.
        ReleasePages();
        container->Dispose();
    }

    // The user hides restricted content (before the feed exists: the login refreshes the feeds).
    void HideRestrictedContent() {
        // The signed-in flag is set before the profile, and the two ticks let the refresh caused
        // by the login pass. A bucket made earlier would be refreshed along with it.
        auto user = container->Resolve<AppBackendUserModel>();
        user->IsLoggedIn.SetValue(true);
        user->UserProfile.SetValue(testsupport::Profile(kB, true, true));
        runtime_.Tick(2);
    }

    // The feed's bucket as its page made it: `stories` on page one, their cards stored.
    std::shared_ptr<FeedCardsBucket> Feed(const std::vector<int>& stories, bool lastPage, const std::set<int>& restricted = {}) {
        // Cards are stored before the bucket is created, so the bucket can find each story it
        // lists, with its restricted mark, from the start.
        Store(stories, restricted);
        // The first page goes through the serializer that the backend's API uses instead of being
        // built by hand, and without a request, which is why PageRequests counts further pages
        // only.
        auto page = api_->JsonSerializer()->Deserialize<std::shared_ptr<LoadFeedCardsPageResponse>>(PageJson(stories, lastPage));
        return container->Resolve<FeedCardsBucket::Factory>()->Create(
            std::make_shared<FeedResponse>("Stories", kA, FeedTypes::SpaceUserStories, page));
    }
    void Store(const std::vector<int>& stories, const std::set<int>& restricted = {}) {
        for (int n : stories) cards->Add(testsupport::StoryCard(Story(n), restricted.count(n) > 0));
    }
    // Answers the feed's further pages by their number (404 for any other).
    void ServePages(std::map<std::string, LoopbackReply> pages) {
        std::lock_guard lock(served_->mutex);
        served_->pages = std::move(pages);
    }
    // Page requests wait until ReleasePages.
    void HoldPages() {
        std::lock_guard lock(served_->mutex);
        // A promise gives out its future once, so a test can call this once at most. It must come
        // before the swipe that loads, because a request copies the hold when it arrives.
        served_->hold = release_.get_future().share();
    }
    void ReleasePages() {
        // Setting a promise twice throws. The destructor calls this again after a test that has
        // released the pages itself, and the flag makes that second call do nothing.
        if (!released_) release_.set_value();
        released_ = true;
    }
    std::size_t PageRequests() const { return server_.Requests("GET", "/api/v2/Feed/" + kA.ToString() + "/SpaceUserStories").size(); }

    Origin FromFeed(int n) const {
        // The card stays null when the story was never stored, which gives an origin without a
        // card rather than an error. Store or Feed has to come first.
        std::shared_ptr<UserStoryCardResponse> card;
        cards->TryGet(Story(n), card);
        return Origin(card, FeedCardOrigins::Feed, FeedTypes::SpaceUserStories, kA);
    }
    // A story opened the way a feed card opens it.
    void Open(const Origin& origin) { commands->OpenUserStory.Execute(UserStoryPageParams(origin)); }

    // The story page on top: its origin; a test failure when another page is on top.
    UserStoryPageParams Shown() const {
        // Null when the top page carries another payload type. ADD_FAILURE is used since a fatal
        // ASSERT cannot be placed in a function that returns a value; callers then go on with
        // empty parameters.
        auto typed = AsTyped<UserStoryPageParams>(navigation->TopPage());
        if (!typed) {
            ADD_FAILURE() << "no story page on top";
            return {};
        }
        return typed->Payload();
    }
    // Searches the numbers 0 to 99 for the guid of the card on top, so test stories have to stay
    // below 100. It gives -1 when the page has no origin or an unknown card.
    int ShownStory() const {
        const auto params = Shown();
        for (int n = 0; n < 100; ++n)
            if (params.Origin && params.Origin->CardUuid() == Story(n)) return n;
        return -1;
    }
    // Swipes from the story shown.
    void Swipe(UserStorySwipeDirection direction) { handler->HandlePageSwipe(direction, Shown().Origin); }
    // Bottom page first, so a loading page over a story reads as UserStory, Loading.
    std::vector<AppPages> Stack() const {
        std::vector<AppPages> pages;
        for (const auto& page : navigation->PageStack()) pages.push_back(page->Page());
        return pages;
    }

    // Shared between the test and the server's handler, which may run on different threads. Both
    // take the mutex for `pages` and `hold`.
    struct Served {
        std::mutex mutex;
        std::map<std::string, LoopbackReply> pages;
        std::shared_future<void> hold;
    };
    std::shared_ptr<Served> served_ = std::make_shared<Served>();
    std::promise<void> release_;
    bool released_ = false;

    native::fakes::FakeNative fake;
    // Built by its initialiser before the constructor's body runs, which needs it for the first
    // binding.
    std::shared_ptr<di::DiContainer> container = di::DiContainer::Create();
    std::shared_ptr<AppUserStoryPageSwipeHandler> handler;
    std::shared_ptr<AppNavigation> navigation;
    std::shared_ptr<AppCommands> commands;
    std::shared_ptr<FeedCardsRepository> cards;

    // Runs after the constructor, when the container is already initialised, so these are the same
    // objects that the roots use.
    void SetUp() override {
        handler = container->Resolve<AppUserStoryPageSwipeHandler>();
        navigation = container->Resolve<AppNavigation>();
        commands = container->Resolve<AppCommands>();
        cards = container->Resolve<FeedCardsRepository>();
    }
};

TEST_F(UserStorySwipeTest, SwipesWalkTheFeedBothWaysWithOneStoryPageOnTheStack) {
    Store({7});
    const Origin withoutFeed(nullptr, FeedCardOrigins::Feed);
    // Has a card but names no feed, as a story opened by a link would. Whether it can be swiped
    // then depends on a bucket the handler already holds.
    const Origin detached = Origin(FromFeed(7).Response, FeedCardOrigins::DeepLink);
    EXPECT_FALSE(handler->CanPageSwipeNext(detached)) << "no feed and no bucket held";
    EXPECT_FALSE(handler->CanPageSwipePrevious(detached));

    Feed({1, 2, 3}, true);
    Open(FromFeed(1));
    EXPECT_FALSE(handler->CanPageSwipePrevious(Shown().Origin));
    EXPECT_TRUE(handler->CanPageSwipeNext(Shown().Origin));
    Swipe(UserStorySwipeDirection::Down);  // the first story: nothing before it
    EXPECT_EQ(ShownStory(), 1);

    Swipe(UserStorySwipeDirection::Up);
    ASSERT_EQ(ShownStory(), 2);
    EXPECT_EQ(Shown().SwipeDirection, UserStorySwipeDirection::Up);
    // Compares with an origin made from the card alone. As the page no longer says which feed it
    // came from, the next swipe can only work from the bucket kept by the handler.
    EXPECT_EQ(*Shown().Origin, Origin(FromFeed(2).Response)) << "a swiped story names no feed";
    EXPECT_TRUE(handler->CanPageSwipePrevious(Shown().Origin)) << "the first story's bucket is kept";

    Swipe(UserStorySwipeDirection::Up);
    EXPECT_EQ(ShownStory(), 3);
    EXPECT_FALSE(handler->CanPageSwipeNext(Shown().Origin)) << "the last story of the last page";
    // A swipe that cannot go further leaves the page as it is instead of wrapping to the first
    // story.
    Swipe(UserStorySwipeDirection::Up);
    EXPECT_EQ(ShownStory(), 3);

    Swipe(UserStorySwipeDirection::Down);
    EXPECT_EQ(ShownStory(), 2);
    EXPECT_EQ(Shown().SwipeDirection, UserStorySwipeDirection::Down);
    // Every swipe replaces the story page. If they were pushed, four successful opens would have
    // left four pages here.
    EXPECT_THAT(Stack(), ElementsAre(AppPages::UserStory));
    EXPECT_EQ(PageRequests(), 0u);

    EXPECT_FALSE(handler->CanPageSwipeNext(withoutFeed)) << "no card";
    // The same origin as at the start, refused for another reason: a bucket is held now, but story
    // 7 is not in it.
    EXPECT_FALSE(handler->CanPageSwipeNext(detached)) << "a story not in the feed";
    EXPECT_THROW(Swipe(UserStorySwipeDirection::None), NotImplementedException);

    // Only a story page is swiped.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Detail));
    // The origin is one that could be swiped to story 3, so it is the detail page on top that
    // stops it. Story 2 stays underneath.
    handler->HandlePageSwipe(UserStorySwipeDirection::Up, FromFeed(2));
    EXPECT_THAT(Stack(), ElementsAre(AppPages::UserStory, AppPages::Detail));
}

TEST_F(UserStorySwipeTest, StoriesOfRestrictedSpacesAreSkippedBothWaysWhileTheUserHidesThem) {
    HideRestrictedContent();
    // With 2 and 4 restricted the visible list is 1, 3. Up from 1 therefore opens 3, and Down from
    // 3 goes back over 2 to 1.
    Feed({1, 2, 3, 4}, true, {2, 4});
    Store({9});  // a card that is not in the feed changes nothing
    Open(FromFeed(1));
    Swipe(UserStorySwipeDirection::Up);
    EXPECT_EQ(ShownStory(), 3);
    // Story 4 is loaded and comes next in the full list, so this fails if the handler asks the
    // unfiltered list.
    EXPECT_FALSE(handler->CanPageSwipeNext(Shown().Origin)) << "only a hidden story follows";
    Swipe(UserStorySwipeDirection::Down);
    EXPECT_EQ(ShownStory(), 1);
    EXPECT_THAT(Stack(), ElementsAre(AppPages::UserStory));
}

TEST_F(UserStorySwipeTest, TheTenthStoryFromTheEndStartsLoadingTheNextPage) {
    ServePages({{"2", Reply(200, PageJson({13, 14}, true))}});
    Store({13, 14});
    auto bucket = Feed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false);
    Open(FromFeed(1));
    // Story 2 of 12 has ten stories after it, which makes it the eleventh from the end: 12 - 2 + 1
    // = 11. One step short of the limit, so nothing loads yet.
    Swipe(UserStorySwipeDirection::Up);  // the eleventh from the end
    EXPECT_FALSE(bucket->Status().Value().IsLoading());
    // Story 3 is the tenth from the end, 12 - 3 + 1 = 10. The story opens at once while the page
    // loads behind it, without a loading page.
    Swipe(UserStorySwipeDirection::Up);
    EXPECT_EQ(ShownStory(), 3);
    EXPECT_TRUE(bucket->Status().Value().IsLoading());
    ASSERT_TRUE(RunUntil([&] { return !bucket->Status().Value().IsLoading(); }));
    // The 12 stories of the first page and the 2 of the second.
    EXPECT_EQ(bucket->Status().Value().CardsCount(), 14);
    EXPECT_EQ(PageRequests(), 1u);
    EXPECT_THAT(Stack(), ElementsAre(AppPages::UserStory));
}

// The next story after a load-more is counted in the list the swipe counted in: with restricted
// stories hidden, position 2 of the full list would be the story already shown.
TEST_F(UserStorySwipeTest, AtTheEndTheLoadingPageWaitsForTheNextPageThenTheNextVisibleStoryOpens) {
    ServePages({{"2", Reply(200, PageJson({4, 5}, true))}});
    // The hold keeps the request open long enough for the loading page to be seen on the stack.
    HoldPages();
    HideRestrictedContent();
    // Stored before the page arrives, with 4 restricted, so that the first story of the new page
    // is one that has to be skipped.
    Store({4, 5}, {4});
    Feed({1, 2, 3}, false, {2});
    Open(FromFeed(3));
    EXPECT_TRUE(handler->CanPageSwipeNext(Shown().Origin)) << "the last loaded story of a feed with more pages";

    Swipe(UserStorySwipeDirection::Up);
    EXPECT_THAT(Stack(), ElementsAre(AppPages::UserStory, AppPages::Loading));
    ReleasePages();
    ASSERT_TRUE(RunUntil([&] { return navigation->TopPage()->Page() != AppPages::Loading; }));
    // The swipe left 3 at position 1 of the visible list 1, 3. After loading that list is 1, 3, 5
    // and position 2 is story 5. In the full list 1, 2, 3, 4, 5 position 2 would be story 3 again.
    EXPECT_EQ(ShownStory(), 5);
    EXPECT_THAT(Stack(), ElementsAre(AppPages::UserStory));
    // The loading page goes away through success here, not through the failure alert.
    EXPECT_EQ(fake.alerts->ShownCount(), 0);
}

TEST_F(UserStorySwipeTest, AFailedLoadMoreShowsTheAlertOfItsKindAndTheStoryStays) {
    // The first two cases serve the same 502 reply and differ only in `offline`, so the connection
    // decides which alert shows. In the third, the status 409 must not appear in the message.
    struct Case {
        const char* kind;
        LoopbackReply reply;
        bool offline;
        const char* title;
        const char* message;
    } cases[] = {
        {"HttpError", Reply(502, ""), false, "Something went wrong",
         "The next stories could not be loaded (error 502). Please try again later."},
        {"NoInternet", Reply(502, ""), true, "No internet connection", "Please check your connection and try again."},
        {"UnknownError", Reply(409, R"({"status":409,"title":"no such page"})"), false, "Something went wrong",
         "The next stories could not be loaded. Please try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ServePages({{"2", c.reply}});
        SetOnline(!c.offline);
        // Story 2 is the last one loaded and more pages are promised, so the swipe below has to
        // load before it can open anything.
        Feed({1, 2}, false);
        // Without this the story page of the case before would still lie below the new one, and
        // the stack check would find two.
        navigation->ClearStack();
        Open(FromFeed(2));
        Swipe(UserStorySwipeDirection::Up);
        EXPECT_EQ(navigation->TopPage()->Page(), AppPages::Loading);
        ASSERT_TRUE(RunUntil([&] { return fake.alerts->ShownCount() == 1; }));
        const auto& alert = fake.alerts->Top().Content;
        EXPECT_EQ(alert.Title, c.title);
        EXPECT_EQ(alert.Message, c.message);
        ASSERT_EQ(alert.Buttons.size(), 1u);
        EXPECT_EQ(alert.Buttons[0].Text, "Continue");
        // The button only closes the alert; no retry hangs on it.
        EXPECT_FALSE(static_cast<bool>(alert.Buttons[0].Action));
        EXPECT_EQ(ShownStory(), 2);
        // The loading page has to be taken off when the load fails, or the user would be stuck on
        // it.
        EXPECT_THAT(Stack(), ElementsAre(AppPages::UserStory));
        // Closes the alert. If it stayed up, the wait for one shown alert in the next case would
        // end at once on the old one.
        fake.alerts->Press(native::AlertButtonRole::Positive);
        container->Resolve<FeedBucketRepository>()->Clear();  // the next case starts from a fresh first page
    }
    SetOnline(true);
}

}  // namespace
}  // namespace korvan::app
