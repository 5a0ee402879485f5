/*
 * Checks how home-page entries read into their record kinds, how they are written back, and how a
 * card handler may replace the cards inside them. The larger tests share the fixture
 * home-page.json, and the indexes into `Content` depend on its order. `As` gives typed access to
 * one entry, and `EntryId` builds the ids to compare with. For the handler test,
 * `AnsweringCardHandler` is plugged into a serializer, where it swaps cards and logs the order in
 * which they arrive.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "backend/records/CompanyCardResponse.h"
#include "backend/records/MyHomePageBannerResponse.h"
#include "backend/records/MyHomePageResponse.h"
#include "backend/records/MyHomePageSpaceCardResponse.h"
#include "backend/records/MyHomePageUnknownContentResponse.h"
#include "backend/records/MyHomePageUserStoriesCollectionResponse.h"
#include "backend/records/MyHomePageUserStoryCardResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/tests/records/RecordTestSupport.h"

using namespace korvan;
using korvan::testing::ConversionHandlers;
using korvan::testing::MakeAppSerializer;
using korvan::testing::PlainAppSerializer;
using korvan::testing::ReadBackendFixture;

namespace {

// The prefix leaves room for one last digit, so n must be 0 to 9: 4 gives an id ending in 0004,
// while 10 would make the last group thirteen digits long.
Guid EntryId(int n) { return Guid::Parse("e0000000-0000-4000-8000-00000000000" + std::to_string(n)); }

// Throws for a null entry or one of another kind, so the test fails with a message and not on a
// null dereference. The reference points into the entry, so the page must outlive it. A class
// derived from K is accepted too.
template <typename K>
const K& As(const std::shared_ptr<MyHomePageContentResponse>& entry) {
    const auto* kind = dynamic_cast<const K*>(entry.get());
    if (!kind) throw std::logic_error("the entry is not of the expected kind");
    return *kind;
}

// Answers each card with what `answer` makes of it, and records what it was given.
class AnsweringCardHandler final : public IFeedCardJsonConversionHandler {
public:
    // A replaceable function, so a test can change the answer between two reads through the same
    // serializer.
    std::function<std::shared_ptr<FeedCardResponse>(const std::shared_ptr<FeedCardResponse>&)> answer =
        [](const auto&) { return nullptr; };
    std::vector<Guid> seen;

    std::shared_ptr<FeedCardResponse> HandleFeedCardJsonConversion(std::shared_ptr<FeedCardResponse> card) override {
        // The id is noted before the answer is made, so `seen` lists the cards as they were read
        // and not their replacements.
        seen.push_back(card->Uuid());
        return answer(card);
    }
};

}  // namespace

TEST(HomePage, EveryEntryReadsIntoTheKindItsTypeNames) {
    const auto home = PlainAppSerializer().Deserialize<MyHomePageResponse>(ReadBackendFixture("home-page.json"));
    const std::vector<std::type_index> kinds = {
        typeid(MyHomePageSpaceCardResponse),
        typeid(MyHomePageSpaceCardResponse),
        typeid(MyHomePageUserStoryCardResponse),
        typeid(MyHomePageBannerResponse),
        typeid(MyHomePageUserStoriesCollectionResponse),
        typeid(MyHomePageUserStoriesCollectionResponse),
        typeid(MyHomePageUnknownContentResponse),
    };
    ASSERT_EQ(home.Content.size(), kinds.size());
    // `typeid` on the dereferenced entry gives its run-time type, and the comparison is exact: a
    // derived kind, which `As` would accept, fails here.
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(std::type_index(typeid(*home.Content[i])), kinds[i]) << i;

    // The card is read as a space card whatever its "contentType" says.
    const auto& featured = As<MyHomePageSpaceCardResponse>(home.Content[0]);
    ASSERT_NE(featured.SpaceCard, nullptr);
    EXPECT_EQ(std::type_index(typeid(*featured.SpaceCard)), std::type_index(typeid(SpaceCardResponse)));
    EXPECT_EQ(featured.SpaceCard->ContentType(), 9);
    ASSERT_NE(featured.SpaceCard->Company(), nullptr);
    EXPECT_EQ(As<MyHomePageSpaceCardResponse>(home.Content[1]).SpaceCard->Uuid(), EntryId(2));
    EXPECT_EQ(As<MyHomePageUserStoryCardResponse>(home.Content[2]).UserStory->User->Name, "Mira");

    const auto& banner = As<MyHomePageBannerResponse>(home.Content[3]);
    EXPECT_EQ(banner.Uuid(), EntryId(4));
    EXPECT_EQ(banner.ContentUrl(), "https://korvan.example/promo?campaign=spring");
    EXPECT_EQ(banner.ImageUrl(), "");

    // The row keeps the stories of its story entries only, and none of an entry without a story.
    const auto& row = As<MyHomePageUserStoriesCollectionResponse>(home.Content[4]);
    EXPECT_EQ(row.Title(), "Stories of the week");
    ASSERT_EQ(row.UserStories().size(), 2u);
    EXPECT_EQ(row.UserStories()[0]->Uuid(), EntryId(5));
    EXPECT_EQ(row.UserStories()[1]->Uuid(), EntryId(7));
    const auto& emptyRow = As<MyHomePageUserStoriesCollectionResponse>(home.Content[5]);
    // An absent title stays distinct from an empty one, while absent stories simply become an
    // empty list.
    EXPECT_FALSE(emptyRow.Title().has_value());
    EXPECT_TRUE(emptyRow.UserStories().empty());
}

TEST(HomePage, WithoutEntriesIsEmpty) {
    EXPECT_TRUE(PlainAppSerializer().Deserialize<MyHomePageResponse>(R"({"homePageEntries": []})").Content.empty());
    EXPECT_TRUE(PlainAppSerializer().Deserialize<MyHomePageResponse>("{}").Content.empty());
    EXPECT_TRUE(MyHomePageUserStoriesCollectionResponse().UserStories().empty());
}

TEST(HomePage, IsWrittenWithEachEntrysOwnKeys) {
    const auto home = PlainAppSerializer().Deserialize<MyHomePageResponse>(ReadBackendFixture("home-page.json"));
    const std::string written = PlainAppSerializer().Serialize(home);
    const auto json = nlohmann::json::parse(written);
    EXPECT_TRUE(json["homePageEntries"][0].contains("space"));
    EXPECT_EQ(json["homePageEntries"][3]["banner"]["bannerId"], EntryId(4).ToString());
    // Entry 5 is the row with neither title nor stories; its key is left out and not written as an
    // empty object.
    EXPECT_FALSE(json["homePageEntries"][5].contains("horizontalHomePage"));
}

TEST(HomePageHandler, ReplacesCardsOnlyWithAnswersOfTheirKind) {
    auto handler = std::make_shared<AnsweringCardHandler>();
    // Only the first slot, the card handler, is filled. `MakeAppSerializer` passes it to both the
    // card converter and the home-page converter, so this one object hears from both.
    const auto serializer = MakeAppSerializer(ConversionHandlers{handler, nullptr, nullptr, nullptr});
    const Guid replacement = Guid::Parse("99999999-9999-4999-8999-999999999999");

    // A my-space card may stand for a space card; a company card may not stand for a user story.
    handler->answer = [&](const std::shared_ptr<FeedCardResponse>& card) -> std::shared_ptr<FeedCardResponse> {
        // The answer depends on the card's run-time kind, which gives one acceptable and one
        // unacceptable replacement in a single read: stories get a company card, other cards a
        // my-space card.
        if (dynamic_cast<UserStoryCardResponse*>(card.get()))
            return std::make_shared<CompanyCardResponse>("c", replacement, "");
        return std::make_shared<MySpaceCardResponse>(replacement);
    };
    const auto home = serializer->Deserialize<MyHomePageResponse>(ReadBackendFixture("home-page.json"));
    EXPECT_EQ(As<MyHomePageSpaceCardResponse>(home.Content[0]).SpaceCard->Uuid(), replacement);
    // The company card was refused, so the story that was read stays in place with its own id.
    EXPECT_EQ(As<MyHomePageUserStoryCardResponse>(home.Content[2]).UserStory->Uuid(), EntryId(3));

    // Space cards, the single story, the row's stories as entries, then the row's stories again,
    // last first; banners and unknown entries never reach the handler.
    EXPECT_EQ(handler->seen,
              (std::vector<Guid>{EntryId(1), EntryId(2), EntryId(3), EntryId(5), EntryId(7), EntryId(7), EntryId(5)}));

    // The opposite case: a user story for every card, which story entries accept and space entries
    // refuse. The serializer needs no rebuilding, since it holds the same handler object. `seen`
    // still contains the ids of the first read, so an order check after this point would have to
    // clear it first.
    handler->answer = [&](const std::shared_ptr<FeedCardResponse>&) -> std::shared_ptr<FeedCardResponse> {
        return std::make_shared<UserStoryCardResponse>(replacement);
    };
    const auto stories = serializer->Deserialize<MyHomePageResponse>(ReadBackendFixture("home-page.json"));
    EXPECT_EQ(As<MyHomePageSpaceCardResponse>(stories.Content[0]).SpaceCard->Uuid(), EntryId(1));
    EXPECT_EQ(As<MyHomePageUserStoryCardResponse>(stories.Content[2]).UserStory->Uuid(), replacement);
    // The stories gathered in the row must carry the replacement too, not just the entry that
    // holds a single story.
    for (const auto& story : As<MyHomePageUserStoriesCollectionResponse>(stories.Content[4]).UserStories()) {
        EXPECT_EQ(story->Uuid(), replacement);
    }
}
