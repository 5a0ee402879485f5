// Feed card buckets paging through a loopback feed with the default page loader, the cached
// bucket factory and the bucket repository.

#include <gmock/gmock.h>

#include "backend/buckets/DefaultFeedBucketPageLoader.h"
#include "backend/buckets/FeedBucketCachedFactory.h"
#include "backend/records/CategoryResponse.h"
#include "backend/records/FeedResponse.h"
#include "backend/repositories/RepositoryImpl.h"
#include "backend/tests/endpoints/EndpointSupport.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAreArray;

// The number fills the last twelve digits, zero-padded: Card(7) is
// c0000000-0000-4000-8000-000000000007. Equal numbers give equal ids, which is what lets a test
// repeat a card on two pages.
Guid Card(int n) { return Guid::Parse(fmt::format("c0000000-0000-4000-8000-{:012d}", n)); }

// One page in the backend's JSON form. It serves both as the body of a loopback answer and,
// through Page(), as the first page handed to a bucket.
std::string PageJson(std::vector<int> cards, int rowCount, bool isLastPage) {
    nlohmann::json results = nlohmann::json::array();
    for (int n : cards) results.push_back({{"contentType", 0}, {"guid", Card(n).ToString()}});
    return nlohmann::json{{"rowCount", rowCount}, {"isLastPage", isLastPage}, {"results", results}}.dump();
}

std::vector<Guid> Cards(std::vector<int> numbers) {
    std::vector<Guid> ids;
    for (int n : numbers) ids.push_back(Card(n));
    return ids;
}

// Buckets built here share one real page loader that talks to the loopback server, so the tests
// steer them through the served answers, the user model and the simulated clock.
class FeedCardsBucketTest : public EndpointTest {
protected:
    // Signed in by default; the test of personal feeds switches this off for itself.
    FeedCardsBucketTest() { userModel_->IsLoggedIn.SetValue(true); }

    // Read by the API's own serializer instead of being filled in by hand, so a first page takes
    // its values from the same JSON fields as a served one.
    std::shared_ptr<LoadFeedCardsPageResponse> Page(std::vector<int> cards, int rowCount, bool isLastPage) {
        return api_->JsonSerializer()->Deserialize<std::shared_ptr<LoadFeedCardsPageResponse>>(
            PageJson(std::move(cards), rowCount, isLastPage));
    }
    // Each call makes a new feed record and a new bucket. Without `first` the bucket starts at
    // page 0 with no cards; with it, the bucket starts at page 1.
    std::shared_ptr<FeedCardsBucket> Bucket(FeedTypes type, std::shared_ptr<LoadFeedCardsPageResponse> first = nullptr,
                                            const Guid& id = kA) {
        return std::make_shared<FeedCardsBucket>(std::make_shared<FeedResponse>("feed", id, type, std::move(first)),
                                                 loader_);
    }
    static const FeedCardsBucketState& State(const FeedCardsBucket& bucket) { return bucket.Status().Value(); }
    static std::vector<Guid> Listed(const FeedCardsBucket& bucket) { return *State(bucket).Cards(); }
    static bool CanLoad(const FeedCardsBucket& bucket) { return bucket.LoadNextPage().CanExecute().Value(); }

    // Answers the category feed's pages by their "PageNr".
    void ServeCategoryPages(std::map<std::string, std::string> pages) {
        // The handler captures the pages by value because it runs after this helper has returned.
        // A page number that is not in the map gets a 409 whose title the failure test looks for
        // in the error text.
        server_.On("GET", "/api/v2/Feed/Feed").Handle([pages](const RecordedRequest& request, LoopbackReply& reply) {
            const auto found = pages.find(request.Param("PageNr").value_or(""));
            reply.ContentType = "application/json";
            if (found == pages.end()) {
                reply.Status = 409;
                reply.Body = R"({"status":409,"title":"no such page"})";
            } else {
                reply.Body = found->second;
            }
        });
    }
    // Relies on the bucket being marked as loading by the time Execute returns; otherwise the wait
    // would end at once. A failed ASSERT leaves only this helper, not the calling test.
    void LoadAndWait(FeedCardsBucket& bucket) {
        ASSERT_TRUE(bucket.LoadNextPage().Execute());
        EXPECT_TRUE(RunUntil([&] { return !State(bucket).IsLoading(); }));
    }

    std::shared_ptr<AppBackendUserModel> userModel_ = std::make_shared<AppBackendUserModel>();
    // Declared after userModel_ because members are initialised in declaration order and the
    // loader is built from it.
    std::shared_ptr<DefaultFeedBucketPageLoader> loader_ =
        std::make_shared<DefaultFeedBucketPageLoader>(service_, userModel_);
};

TEST_F(FeedCardsBucketTest, PagesFollowTheFirstPageWithoutDuplicatesUntilTheLastPage) {
    // Page 2 repeats cards 2 and 3 of the first page. Only 4 and 5 are new, so the bucket goes
    // from three cards to five, in order, while the total stays 6.
    ServeCategoryPages({{"2", PageJson({2, 3, 4, 5}, 6, false)}, {"3", PageJson({}, 6, false)}});
    auto bucket = Bucket(FeedTypes::Category, Page({1, 2, 3}, 6, false));
    EXPECT_EQ(State(*bucket).CurrentPage(), 1);
    EXPECT_EQ(State(*bucket).CardsCount(), 3);
    EXPECT_TRUE(CanLoad(*bucket));

    LoadAndWait(*bucket);
    EXPECT_EQ(State(*bucket).CurrentPage(), 2);
    EXPECT_EQ(State(*bucket).TotalCards(), 6);
    EXPECT_THAT(Listed(*bucket), ElementsAreArray(Cards({1, 2, 3, 4, 5})));
    EXPECT_EQ(State(*bucket).CardsCount(), 5);
    EXPECT_FALSE(State(*bucket).LastPage());

    LoadAndWait(*bucket);  // no cards: the end
    // Five of six cards are held and the page's flag is false, so it is the empty result list that
    // ends the feed.
    EXPECT_TRUE(State(*bucket).LastPage());
    EXPECT_FALSE(CanLoad(*bucket));
    // A refused Execute sends nothing, which the count of two requests below confirms.
    EXPECT_FALSE(bucket->LoadNextPage().Execute());

    const auto sent = server_.Requests("GET", "/api/v2/Feed/Feed");
    ASSERT_EQ(sent.size(), 2u);
    // The whole query is compared, so the names and order of the parameters are pinned too. The
    // first request already asks for page 2, since page 1 came with the feed.
    EXPECT_EQ(sent[0].Query, "PageNr=2&Type=4&PayLoad=" + kA.ToString());
    EXPECT_EQ(sent[1].Param("PageNr"), "3");
}

// Each row is a first page and whether the bucket should take it as the last. Holding as many
// cards as "rowCount" (2 of 2) does not end the feed, while the flag ends it even at 2 of 5.
TEST_F(FeedCardsBucketTest, TheLastPageIsKnownFromTheCountTheFlagOrAnEmptyPage) {
    struct Case {
        std::vector<int> cards;
        int rowCount;
        bool isLastPage;
        bool last;
    } cases[] = {
        {{1, 2}, 2, false, false},
        {{1, 2}, 0, false, true},  // cards, but "rowCount" 0
        {{1, 2}, 5, true, true},
        {{}, 5, false, true},
    };
    for (const auto& c : cases) {
        auto bucket = Bucket(FeedTypes::Category, Page(c.cards, c.rowCount, c.isLastPage));
        EXPECT_EQ(State(*bucket).LastPage(), c.last) << c.rowCount << " " << c.isLastPage;
        // Loading is possible exactly while the last page has not been seen, as no load is running
        // here.
        EXPECT_EQ(CanLoad(*bucket), !c.last);
    }
    // A feed without a first page starts empty and asks for page 1.
    auto empty = Bucket(FeedTypes::Category);
    EXPECT_EQ(State(*empty).CurrentPage(), 0);
    EXPECT_TRUE(CanLoad(*empty));
}

TEST_F(FeedCardsBucketTest, AFailureShowsAfterTwoSecondsAndTheNextRequestClearsIt) {
    // With no pages served, the request for page 2 is answered with the 409.
    ServeCategoryPages({});
    auto bucket = Bucket(FeedTypes::Category, Page({1, 2}, 9, false));
    korvan::testing::LoggedWarnings warnings;
    ASSERT_TRUE(bucket->LoadNextPage().Execute());
    ASSERT_TRUE(RunUntil([&] { return !warnings.Texts().empty(); }));  // the failure arrived: the hold starts
    // 1.5 seconds is inside the two-second hold: the bucket still counts as loading, shows no
    // error and accepts no new request.
    runtime_.TickSeconds(1.5);
    EXPECT_TRUE(State(*bucket).IsLoading());
    EXPECT_FALSE(State(*bucket).Error());
    EXPECT_FALSE(CanLoad(*bucket));

    // Now 2.5 seconds have passed since the failure arrived, so the hold is over and the error
    // shows.
    runtime_.TickSeconds(1.0);
    EXPECT_FALSE(State(*bucket).IsLoading());
    ASSERT_TRUE(State(*bucket).Error());
    EXPECT_THAT(Log::Describe(State(*bucket).Error()), ::testing::HasSubstr("no such page"));
    // A failure leaves the cards and the page number as they were, which is why the retry below
    // asks for page 2 again.
    EXPECT_THAT(Listed(*bucket), ElementsAreArray(Cards({1, 2})));
    EXPECT_EQ(State(*bucket).CurrentPage(), 1);

    ASSERT_TRUE(bucket->LoadNextPage().Execute());  // a retry
    EXPECT_TRUE(State(*bucket).IsLoading());
    EXPECT_FALSE(State(*bucket).Error());
    EXPECT_EQ(server_.Requests().back().Param("PageNr"), "2");
}

TEST_F(FeedCardsBucketTest, AResetDropsTheHeldFailureAndStartsAgainFromPageOne) {
    // Only page 1 is served, so the first load, for page 2, fails, and the load after the reset
    // succeeds.
    ServeCategoryPages({{"1", PageJson({7}, 1, true)}});
    auto bucket = Bucket(FeedTypes::Category, Page({1, 2}, 9, false));
    korvan::testing::LoggedWarnings warnings;
    ASSERT_TRUE(bucket->LoadNextPage().Execute());  // page 2 fails
    ASSERT_TRUE(RunUntil([&] { return !warnings.Texts().empty(); }));
    EXPECT_TRUE(State(*bucket).IsLoading());
    // The reset is made during the hold, before the error is shown. A null argument means there is
    // no new first page, so the bucket returns to page 0.
    ASSERT_TRUE(bucket->Reset().Execute(nullptr));
    EXPECT_EQ(State(*bucket).CurrentPage(), 0);
    EXPECT_EQ(State(*bucket).CardsCount(), 0);
    EXPECT_FALSE(State(*bucket).LastPage());
    EXPECT_FALSE(State(*bucket).IsLoading());
    // Three seconds outlast the two-second hold, so a failure that had survived the reset would
    // show by now.
    runtime_.TickSeconds(3);
    EXPECT_FALSE(State(*bucket).Error());

    LoadAndWait(*bucket);
    // Page 0 plus one: the bucket asks for page 1, not for the page that failed before the reset.
    EXPECT_EQ(server_.Requests().back().Param("PageNr"), "1");
    EXPECT_THAT(Listed(*bucket), ElementsAreArray(Cards({7})));

    // A reset with a page starts from it as page 1.
    bucket->Reset().Execute(Page({3, 4}, 4, false));
    EXPECT_EQ(State(*bucket).CurrentPage(), 1);
    EXPECT_THAT(Listed(*bucket), ElementsAreArray(Cards({3, 4})));
}

TEST_F(FeedCardsBucketTest, PersonalFeedsOfASignedOutUserEndAtOnceWithoutARequest) {
    userModel_->IsLoggedIn.SetValue(false);
    ServeCategoryPages({{"1", PageJson({1}, 1, true)}});
    auto bookmarks = Bucket(FeedTypes::Bookmarks);
    ASSERT_TRUE(bookmarks->LoadNextPage().Execute());
    // Checked without a tick in between: the feed ends within Execute itself.
    EXPECT_FALSE(State(*bookmarks).IsLoading());
    EXPECT_TRUE(State(*bookmarks).LastPage());
    EXPECT_EQ(State(*bookmarks).CardsCount(), 0);

    auto category = Bucket(FeedTypes::Category);
    LoadAndWait(*category);
    EXPECT_EQ(State(*category).CardsCount(), 1);
    // The one request belongs to the category feed, which loads for a signed-out user as well; the
    // bookmarks sent none.
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(FeedCardsBucketTest, AKindWithoutEndpointFailsNamingTheKind) {
    auto bucket = Bucket(FeedTypes::UserStoryLikes);
    ASSERT_TRUE(bucket->LoadNextPage().Execute());
    // No request is sent, so there is no answer to wait for; 2.5 seconds just outlast the hold
    // before the error shows.
    runtime_.TickSeconds(2.5);
    ASSERT_TRUE(State(*bucket).Error());
    try {
        // The stored error is rethrown to reach its type and text. Any type but std::logic_error
        // leaves the try block and fails the test.
        std::rethrow_exception(State(*bucket).Error());
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "UserStoryLikes");
    }
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(FeedCardsBucketTest, TheCachedFactoryKeepsOneBucketPerFeedAndSharesThePersonalOnes) {
    auto buckets = std::make_shared<FeedBucketRepository>();
    auto feeds = std::make_shared<FeedResponseRepository>();
    auto container = di::DiContainer::Create();
    container->Bind<IFeedBucketPageLoader>().FromInstance(std::static_pointer_cast<IFeedBucketPageLoader>(loader_));
    // The repositories are bound as instances the test also holds, so it can add to them and clear
    // them from outside the factory.
    container->Bind<FeedBucketRepository>().FromInstance(buckets);
    container->Bind<FeedResponseRepository>().FromInstance(feeds);
    FeedCardsBucket::Factory::Install(*container);
    container->ResolveRoots();
    container->Initialize();
    auto factory = container->Resolve<FeedCardsBucket::Factory>();

    auto likes = factory->Create(std::make_shared<FeedResponse>("mine", kA, FeedTypes::Likes));
    // Title and id both differ, yet the bucket is the same: a Likes feed is shared by its kind.
    EXPECT_EQ(factory->Create(std::make_shared<FeedResponse>("other", kB, FeedTypes::Likes)), likes);
    // The backend's record of a personal feed is stored under the shared feed of its kind.
    feeds->Add(std::make_shared<FeedResponse>("from backend", kC, FeedTypes::Likes));
    std::shared_ptr<IFeedResponse> stored;
    // The lookup uses the shared feed's record, but finds the one added with id kC.
    EXPECT_TRUE(feeds->TryGet(likes->Response(), stored));
    EXPECT_EQ(stored->Title(), "from backend");

    auto category = factory->Create(std::make_shared<FeedResponse>("a", kA, FeedTypes::Category));
    // A category feed is cached by its id; the different title does not matter.
    EXPECT_EQ(factory->Create(std::make_shared<FeedResponse>("b", kA, FeedTypes::Category)), category);
    // Two CategoryResponse records with equal id and title still get separate buckets, unlike the
    // category feeds above.
    EXPECT_NE(factory->Create(std::make_shared<CategoryResponse>("c", kA)),
              factory->Create(std::make_shared<CategoryResponse>("c", kA)));
    try {
        factory->Create(nullptr);
        ADD_FAILURE() << "a none feed was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "feed cannot be null");
    }

    // Puts one card into the shared bucket, so that the zero count after clearing proves it was
    // emptied.
    likes->Reset().Execute(Page({1}, 3, false));
    buckets->Clear();
    container->Resolve<FeedBucketCachedFactory>()->Clear();
    EXPECT_TRUE(category->IsDisposed());
    // The old bucket is disposed, so the same feed gets a new one. `category` still holds the old
    // object, so its address cannot be reused and the comparison is sound.
    EXPECT_NE(factory->Create(std::make_shared<FeedResponse>("a", kA, FeedTypes::Category)), category);
    // The shared personal bucket outlives the clearing: it is emptied, not disposed.
    EXPECT_FALSE(likes->IsDisposed());
    EXPECT_EQ(State(*likes).CardsCount(), 0);
    container->Dispose();
}

TEST_F(FeedCardsBucketTest, TheBucketRepositoryDisposesOnlyWhenCleared) {
    FeedBucketRepository repository;
    auto bucket = Bucket(FeedTypes::Category);
    repository.Add(bucket);
    // Taking a bucket out leaves it usable; whoever still holds it can go on using it.
    repository.Remove(bucket);
    EXPECT_FALSE(bucket->IsDisposed());

    // Observers hear of the entry at most once a frame.
    int heard = 0;
    auto subscription = repository.ObserveByKey(bucket->Response()).Subscribe([&](const auto&) { ++heard; });
    // Three adds within one frame are heard as one. The second tick would bring out a late extra
    // notification. The adds also leave the bucket in the repository for the Dispose below.
    for (int i = 0; i < 3; ++i) repository.Add(bucket);
    runtime_.Tick(2);
    EXPECT_EQ(heard, 1);
    subscription->Dispose();

    try {
        repository.Add(nullptr);
        ADD_FAILURE() << "a none bucket was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "bucket cannot be null");
    }
    repository.Dispose();
    // The test's own pointer keeps the object alive, so its disposed state can still be read.
    EXPECT_TRUE(bucket->IsDisposed());
}

}  // namespace
}  // namespace korvan::backendtests
