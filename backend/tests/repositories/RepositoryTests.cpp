/*
 * Checks the repositories' own rules: how records are keyed, replaced, removed, refused and
 * announced to observers. An observer gets the current record while subscribing, and later changes
 * only when the manual scheduler steps a frame, so the tests change the store, call Step and then
 * compare what was recorded. Refused keys and records throw from the call itself, whereas a record
 * of the wrong type arrives as an error on the stream. A repository whose keys all share one hash
 * shows that entries are told apart by the full key.
 */
#include <gtest/gtest.h>

#include "backend/records/CategoryResponse.h"
#include "backend/records/CompanyCardResponse.h"
#include "backend/records/FeedResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/repositories/CompanyPageRepository.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/repositories/FeedResponseRepository.h"
#include "backend/repositories/MySpaceCardsRepository.h"
#include "backend/repositories/RepositoryImpl.h"
#include "backend/repositories/UserDetailPageRepository.h"
#include "platform/rx/ManualFrameScheduler.h"

using namespace korvan;

namespace {

// Takes a single digit only: n follows eleven zeros to fill the twelve digits of the last group.
Guid Id(int n) { return Guid::Parse("c0000000-0000-4000-8000-" + std::string(11, '0') + std::to_string(n)); }

// Subscribes for as long as it lives and keeps all that arrives. The callbacks hold its address,
// so it must not be copied or moved: a copy would get no values and would dispose the same
// subscription a second time.
template <typename T>
struct Recorder {
    std::vector<std::shared_ptr<T>> values;
    std::exception_ptr error;
    // Must stay the last member. Subscribing can deliver a value or an error at once, inside the
    // constructor, and the callbacks then write to the two members above, which have to be built
    // by that time.
    DisposablePtr subscription;

    explicit Recorder(const rx::Observable<std::shared_ptr<T>>& stream)
        : subscription(stream.Subscribe([this](const std::shared_ptr<T>& value) { values.push_back(value); },
                                        [this](std::exception_ptr e) { error = e; })) {}
    ~Recorder() { subscription->Dispose(); }
};

// Turns a throw into text that can be compared. An action that does not throw gives "no failure",
// so a missing refusal shows up as a readable mismatch.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

// Every key hashes alike, and removals are recorded: what only the full key keeps apart.
struct SameHash {
    std::size_t operator()(const Guid&) const { return 7; }
};

// Accepts every key and value, which leaves the hash and the removal hook as the only things under
// test.
class CollidingRepository final : public Repository<Guid, FeedCardResponse, SameHash> {
public:
    std::vector<std::pair<std::shared_ptr<FeedCardResponse>, bool>> removed;  // the record, whether it was still stored

protected:
    void ValidateKeyAndThrow(const Guid&) const override {}
    void ValidateValueAndThrow(const Record&) const override {}
    Guid GetKeyFromValue(const Record& value) const override { return value->Uuid(); }
    void OnValueRemoved(const Record& value) override {
        Record stored;
        // Looks the record up from inside the hook, so the flag tells whether the entry was still
        // there when the notice came. The expected value is false.
        removed.emplace_back(value, TryGet(value->Uuid(), stored));
    }
};

}  // namespace

class RepositoryTest : public ::testing::Test {
protected:
    // Declared before the repository, so it is built first and destroyed last, and the repository
    // never outlives the scheduler its observers wait for.
    rx::ManualFrameScheduler frames;
    FeedCardsRepository cards;
};

TEST_F(RepositoryTest, ObserversHearTheCurrentRecordAtOnceThenTheLatestOncePerFrame) {
    const auto first = std::make_shared<SpaceCardResponse>(Id(1));
    cards.Add(first);
    Recorder<FeedCardResponse> observer(cards.ObserveByKey(Id(1)));
    EXPECT_EQ(observer.values, (std::vector<std::shared_ptr<FeedCardResponse>>{first}));

    std::vector<std::shared_ptr<FeedCardResponse>> replacements;
    // Three replacements within one frame must collapse into one delivery: after the step the
    // observer holds first and replacements[2], and the two in between are never seen.
    for (int i = 0; i < 3; ++i) {
        replacements.push_back(std::make_shared<SpaceCardResponse>(Id(1)));
        cards.Add(replacements.back());
    }
    cards.Add(std::make_shared<SpaceCardResponse>(Id(2)));  // another key
    EXPECT_EQ(observer.values.size(), 1u);                  // never inside the call that changed the store
    frames.Step();
    EXPECT_EQ(observer.values, (std::vector<std::shared_ptr<FeedCardResponse>>{first, replacements[2]}));
    // A frame with no change since the last one delivers nothing, so the count stays at two.
    frames.Step();
    EXPECT_EQ(observer.values.size(), 2u);

    std::shared_ptr<FeedCardResponse> stored;
    EXPECT_TRUE(cards.TryGet(Id(1), stored));
    EXPECT_EQ(stored, replacements[2]);
    // The pointer still holds the last replacement from the lookup above. A failed lookup must
    // reset it to null, so callers never keep a stale record.
    EXPECT_FALSE(cards.TryGet(Id(3), stored));
    EXPECT_EQ(stored, nullptr);
}

TEST_F(RepositoryTest, RemovalsDeliverTheRemovedRecord) {
    const auto card = std::make_shared<SpaceCardResponse>(Id(1));
    const auto other = std::make_shared<UserStoryCardResponse>(Id(2));
    cards.Add(card);
    cards.Add(other);
    Recorder<FeedCardResponse> first(cards.ObserveByKey(Id(1)));
    Recorder<FeedCardResponse> second(cards.ObserveByValue(other));

    cards.Remove(card);
    frames.Step();
    // The first entry came with the subscription, the second is the removal. An observer cannot
    // tell a removal from an update by the value alone, since both deliver a record.
    EXPECT_EQ(first.values, (std::vector<std::shared_ptr<FeedCardResponse>>{card, card}));
    // Removing an absent key is an error, not a silent no-op.
    EXPECT_EQ(MessageOf([&] { cards.RemoveByKey(Id(1)); }), "the key was not present in the repository");

    cards.Clear();
    frames.Step();
    // Clear notifies like single removals do. Having exactly two entries also shows that removing
    // the other card earlier sent nothing to this observer.
    EXPECT_EQ(second.values, (std::vector<std::shared_ptr<FeedCardResponse>>{other, other}));
    std::shared_ptr<FeedCardResponse> stored;
    EXPECT_FALSE(cards.TryGet(Id(2), stored));
}

TEST_F(RepositoryTest, TypedAccessSeesOnlyRecordsOfThatType) {
    const auto story = std::make_shared<UserStoryCardResponse>(Id(1));
    cards.Add(story);
    std::shared_ptr<UserStoryCardResponse> asStory;
    std::shared_ptr<SpaceCardResponse> asSpace;
    EXPECT_TRUE(cards.TryGet(Id(1), asStory));
    EXPECT_EQ(asStory, story);
    // A record is stored under this id but has another type, which counts as not found and leaves
    // the pointer null.
    EXPECT_FALSE(cards.TryGet(Id(1), asSpace));
    EXPECT_EQ(asSpace, nullptr);

    // The mismatch is reported through the stream's error callback during the subscription. No
    // frame has to pass, and the call itself does not throw.
    Recorder<SpaceCardResponse> wrongType(cards.ObserveByKey<SpaceCardResponse>(Id(1)));
    EXPECT_TRUE(wrongType.values.empty());
    ASSERT_TRUE(wrongType.error);
    EXPECT_NE(MessageOf([&] { std::rethrow_exception(wrongType.error); }).find("not a korvan::SpaceCardResponse"),
              std::string::npos);

    // Asked with a record of another type that is not stored yet, the stream fails as well.
    Recorder<SpaceCardResponse> notStored(
        cards.ObserveByValue<SpaceCardResponse>(std::make_shared<UserStoryCardResponse>(Id(5))));
    EXPECT_TRUE(notStored.values.empty());
    // Nothing is stored under this id, so the type check must cover the record passed in as well
    // as records from the store.
    EXPECT_TRUE(notStored.error);
}

TEST_F(RepositoryTest, ObservingARecordNotYetStoredStartsWithIt) {
    const auto card = std::make_shared<MySpaceCardResponse>(Id(1));
    Recorder<MySpaceCardResponse> observer(cards.ObserveByValue<MySpaceCardResponse>(card));
    // The card is not in the repository yet, so the value comes from the argument itself.
    EXPECT_EQ(observer.values, (std::vector<std::shared_ptr<MySpaceCardResponse>>{card}));
    cards.Add(card);
    frames.Step();
    // Adding the very object the observer already has still counts as a change. Deliveries are not
    // filtered by pointer equality.
    EXPECT_EQ(observer.values, (std::vector<std::shared_ptr<MySpaceCardResponse>>{card, card}));

    // Once stored, the stored record comes first, not the one asked with.
    const auto newer = std::make_shared<MySpaceCardResponse>(Id(1));
    Recorder<MySpaceCardResponse> late(cards.ObserveByValue<MySpaceCardResponse>(newer));
    EXPECT_EQ(late.values, (std::vector<std::shared_ptr<MySpaceCardResponse>>{card}));
}

TEST(ContentRepositories, RefuseEmptyIdsAndNoneRecordsWithTheirMessages) {
    FeedCardsRepository cards;
    MySpaceCardsRepository mySpaces;
    UserDetailPageRepository users;
    CompanyPageRepository companies;
    // Pairs each call with its exact message. A null record gets a message naming its kind of
    // repository, while a record or key without an id gets the same text everywhere. The observe
    // calls are refused straight away, before anything subscribes.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { cards.Add(nullptr); }, "space card cannot be null"},
        {[&] { cards.Add(std::make_shared<SpaceCardResponse>()); }, "guid cannot be empty"},
        {[&] { mySpaces.Add(nullptr); }, "my space card cannot be null"},
        {[&] { mySpaces.Remove(std::make_shared<MySpaceCardResponse>()); }, "guid cannot be empty"},
        {[&] { users.Add(nullptr); }, "user detail page data cannot be null"},
        {[&] { users.Add(std::make_shared<UserDetailPageResponse>()); }, "guid cannot be empty"},
        {[&] { companies.ObserveByValue(nullptr); }, "company data cannot be null"},
        {[&] { companies.ObserveByKey(Guid()); }, "guid cannot be empty"},
        {[&] {
             std::shared_ptr<CompanyPageResponse> stored;
             companies.TryGet(Guid(), stored);
         },
         "guid cannot be empty"},
        {[&] { cards.RemoveByKey(Guid()); }, "guid cannot be empty"},
    };
    // MessageOf runs the actions only here, while the repositories they refer to are still alive.
    for (const auto& [action, message] : cases) EXPECT_EQ(MessageOf(action), message);
}

TEST(ContentRepositories, KeepKeysApartWhoseHashesCollide) {
    // Under a 32-bit id hash (a ^ (b << 16 | c) ^ ...) these two ids are one number.
    const Guid one = Guid::Parse("00000001-0000-0000-0000-000000000000");
    // With the formula above, the first id gives 1 ^ (0 << 16 | 0) = 1 and this one gives 0 ^ (0
    // << 16 | 1) = 1, the remaining bytes being zero in both.
    const Guid other = Guid::Parse("00000000-0000-0001-0000-000000000000");
    FeedCardsRepository cards;
    const auto first = std::make_shared<SpaceCardResponse>(one);
    const auto second = std::make_shared<SpaceCardResponse>(other);
    cards.Add(first);
    cards.Add(second);
    std::shared_ptr<FeedCardResponse> stored;
    ASSERT_TRUE(cards.TryGet(one, stored));
    EXPECT_EQ(stored, first);
    ASSERT_TRUE(cards.TryGet(other, stored));
    EXPECT_EQ(stored, second);

    rx::ManualFrameScheduler frames;
    CollidingRepository colliding;
    colliding.Add(first);
    colliding.Add(second);
    Recorder<FeedCardResponse> observer(colliding.ObserveByKey(one));
    // Removes the neighbour with the same hash. The observer of the other key must hear nothing,
    // so it keeps just its first value, and the other record must still be found.
    colliding.Remove(second);
    frames.Step();
    EXPECT_EQ(observer.values, (std::vector<std::shared_ptr<FeedCardResponse>>{first}));
    ASSERT_TRUE(colliding.TryGet(one, stored));
    EXPECT_EQ(stored, first);
    // The removal notice comes after the entry is gone.
    ASSERT_EQ(colliding.removed.size(), 1u);
    EXPECT_EQ(colliding.removed[0], std::make_pair(std::shared_ptr<FeedCardResponse>(second), false));
}

TEST(FeedResponseRepository, KeysFeedsByIdAndKindAndCategoriesByObject) {
    FeedResponseRepository feeds;
    const Guid id = Guid::Parse("f0000000-0000-4000-8000-000000000001");
    const auto first = std::make_shared<FeedResponse>("first", id, FeedTypes::Category);
    const auto again = std::make_shared<FeedResponse>("again", id, FeedTypes::Category);
    const auto company = std::make_shared<FeedResponse>("company", id, FeedTypes::Company);
    feeds.Add(first);
    feeds.Add(again);
    feeds.Add(company);
    std::shared_ptr<IFeedResponse> stored;
    ASSERT_TRUE(feeds.TryGet(first, stored));
    // The second feed has the same id and kind, so it took the first one's place, and looking up
    // with the old object returns the new one.
    EXPECT_EQ(stored, again);
    ASSERT_TRUE(feeds.TryGet(company, stored));
    // Same id but another kind makes another key, so this feed did not replace the category feed.
    EXPECT_EQ(stored, company);

    const auto category = std::make_shared<CategoryResponse>("c", id);
    const auto sameId = std::make_shared<CategoryResponse>("c", id);
    feeds.Add(category);
    // Two categories with equal ids are different keys, because a category is identified by the
    // object itself.
    EXPECT_FALSE(feeds.TryGet(sameId, stored));

    // These ids hash to one 32-bit value; the feeds stay apart all the same.
    const auto left =
        std::make_shared<FeedResponse>("l", Guid::Parse("5f0c1e2a-7b3d-4c8e-9a10-0000000008a3"), FeedTypes::New);
    const auto right =
        std::make_shared<FeedResponse>("r", Guid::Parse("5f0c1e2a-7b3d-4c8e-9a10-000000000970"), FeedTypes::New);
    // The check is only worth something while the two hashes are equal. If they differ, the test
    // is marked as skipped instead of passing without having tried a collision.
    if (left->GetHashCode() != right->GetHashCode()) GTEST_SKIP() << "the id hash changed; pick another colliding pair";
    feeds.Add(left);
    feeds.Add(right);
    ASSERT_TRUE(feeds.TryGet(left, stored));
    EXPECT_EQ(stored, left);
    ASSERT_TRUE(feeds.TryGet(right, stored));
    EXPECT_EQ(stored, right);
}

TEST(FeedResponseRepository, StoresFeedsOfAnOverriddenKindUnderTheOverrideFeed) {
    FeedResponseRepository feeds;
    const auto shared = std::make_shared<FeedResponse>("Bookmarks", Guid::NewGuid(), FeedTypes::Bookmarks);
    // From here on, feeds of this kind are filed under the shared feed's key, whatever id they
    // bring.
    feeds.RegisterOverrideType(shared);
    const auto fromBackend = std::make_shared<FeedResponse>("Bookmarks", Id(1), FeedTypes::Bookmarks);
    const auto newer = std::make_shared<FeedResponse>("Bookmarks", Id(2), FeedTypes::Bookmarks);
    feeds.Add(fromBackend);
    feeds.Add(newer);
    std::shared_ptr<IFeedResponse> stored;
    ASSERT_TRUE(feeds.TryGet(shared, stored));
    // The two backend feeds have different ids, yet the second replaced the first, since both went
    // to the shared key.
    EXPECT_EQ(stored, newer);
    // The feed's own id and kind lead nowhere: an overridden feed can be reached only through the
    // shared one.
    EXPECT_FALSE(feeds.TryGet(fromBackend, stored));

    EXPECT_EQ(MessageOf([&] { feeds.Add(nullptr); }), "content cannot be null");
    // A feed without an id has no usable key and is refused on adding. The next line shows that a
    // lookup refuses such a key too, rather than reporting it as not found.
    EXPECT_EQ(MessageOf([&] { feeds.Add(std::make_shared<FeedResponse>()); }), "invalid key");
    EXPECT_EQ(MessageOf([&] { feeds.TryGet(std::make_shared<CategoryResponse>(), stored); }), "invalid key");
}
