/*
 * Reads JSON through the app's serializer and checks what each read leaves behind in the card,
 * own-space, company and feed repositories. The fixture wires one conversion handler to the four
 * repositories and the language property, so a plain Deserialize call both returns records and
 * stores them. The tests mostly compare pointers: the stored record has to be the very object
 * found in the returned page, not an equal copy. The last test stands apart, building its own
 * repositories and checking that a refresh signal empties them and tells observers on the next
 * frame.
 */
#include <gtest/gtest.h>

#include "backend/records/CategoryResponse.h"
#include "backend/records/FeedResponse.h"
#include "backend/records/MyHomePageResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/StoryCardResponse.h"
#include "backend/records/UnknownFeedCardResponse.h"
#include "backend/records/UserTeamResponse.h"
#include "backend/repositories/ContentToReposJsonConversionHandler.h"
#include "backend/repositories/RepositoriesClearController.h"
#include "backend/tests/records/RecordTestSupport.h"
#include "platform/l10n/ArabicShaper.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/rx/Subject.h"

using namespace korvan;
using korvan::testing::ConversionHandlers;
using korvan::testing::LoggedWarnings;
using korvan::testing::MakeAppSerializer;
using korvan::testing::ReadBackendFixture;

namespace {

// Builds the id by padding to the twelve digits of the last group, so n must be a single digit: 7
// gives a group ending in eleven zeros and a 7, while 10 would make thirteen digits.
Guid CardId(int n) { return Guid::Parse("c0000000-0000-4000-8000-" + std::string(11, '0') + std::to_string(n)); }
const Guid kCompany = Guid::Parse("c0a00000-0000-4000-8000-000000000001");

}  // namespace

// The repositories and the app's serializer with the conversion handler, as the app binds them.
class ContentToReposTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the language and the four repositories
    // must stay above the handler that takes them, and the handler above the serializer that is
    // built around it.
    rx::ReactiveProperty<AppLanguage> language{AppLanguage{"English", "en"}};
    std::shared_ptr<FeedCardsRepository> cards = std::make_shared<FeedCardsRepository>();
    std::shared_ptr<MySpaceCardsRepository> mySpaces = std::make_shared<MySpaceCardsRepository>();
    std::shared_ptr<CompanyPageRepository> companies = std::make_shared<CompanyPageRepository>();
    std::shared_ptr<FeedResponseRepository> feeds = std::make_shared<FeedResponseRepository>();
    std::shared_ptr<ContentToReposJsonConversionHandler> handler =
        std::make_shared<ContentToReposJsonConversionHandler>(cards, mySpaces, companies, feeds, language);
    std::unique_ptr<IJsonSerializer> serializer = MakeAppSerializer(ConversionHandlers::All(handler));

    // Ignores the result of TryGet and relies on the pointer starting out null, so a caller reads
    // nullptr as "not stored".
    std::shared_ptr<FeedCardResponse> StoredCard(const Guid& id) {
        std::shared_ptr<FeedCardResponse> card;
        cards->TryGet(id, card);
        return card;
    }
    std::shared_ptr<CompanyPageResponse> StoredCompany(const Guid& id) {
        std::shared_ptr<CompanyPageResponse> company;
        companies->TryGet(id, company);
        return company;
    }
};

TEST_F(ContentToReposTest, ACardPageFillsTheRepositoriesWithTheRecordsItHolds) {
    const auto page = serializer->Deserialize<LoadFeedCardsPageResponse>(ReadBackendFixture("feed-page.json"));
    // Stops the test here if the count is wrong, because the loop below indexes the page directly:
    // card n sits at position n - 1, so card 9 is Cards[8].
    ASSERT_EQ(page.Cards.size(), 9u);
    // The kinds 0 to 5 (and the card without a kind, a space card) are the records the page holds.
    for (int n : {1, 2, 3, 4, 5, 6, 9}) EXPECT_EQ(StoredCard(CardId(n)), page.Cards[n - 1]) << n;
    // Cards 7 and 8 still count among the nine in the page. An unknown kind is kept for the caller
    // but never reaches the repository.
    EXPECT_EQ(StoredCard(CardId(7)), nullptr);  // contentType 9
    EXPECT_EQ(StoredCard(CardId(8)), nullptr);  // contentType -1

    // Card 6 has to be in two repositories at once: the loop above found it among the feed cards,
    // and here the same object comes out of the own-space repository.
    std::shared_ptr<MySpaceCardResponse> mySpace;
    ASSERT_TRUE(mySpaces->TryGet(CardId(6), mySpace));
    EXPECT_EQ(mySpace, page.Cards[5]);

    // The space card registered its company first; the story's smaller copy did not replace it.
    const auto company = StoredCompany(kCompany);
    ASSERT_NE(company, nullptr);
    // Compares pointers, so the first card and the repository must share one company object. The
    // cast is to a reference and throws if the first card is not a space card.
    EXPECT_EQ(company, dynamic_cast<const SpaceCardResponse&>(*page.Cards[0]).Company());
    EXPECT_EQ(company->Name(), "Lighthouse Studio");
}

TEST_F(ContentToReposTest, OnlyACompanyPageReplacesAStoredCompany) {
    // A card carries only a few company fields, yet with nothing stored under that id they are
    // enough to create the first entry.
    serializer->Deserialize<std::shared_ptr<FeedCardResponse>>(R"({"contentType": 0,
        "guid": "c0000000-0000-4000-8000-000000000001",
        "companyId": "c0a00000-0000-4000-8000-000000000001", "companyName": "From a card"})");
    ASSERT_NE(StoredCompany(kCompany), nullptr);
    EXPECT_EQ(StoredCompany(kCompany)->Name(), "From a card");
    // Reading a full company page swaps the stored object for the page itself, which the pointer
    // comparison below shows.
    const auto page = serializer->Deserialize<std::shared_ptr<CompanyPageResponse>>(ReadBackendFixture("company.json"));
    EXPECT_EQ(StoredCompany(kCompany), page);

    serializer->Deserialize<std::shared_ptr<FeedCardResponse>>(R"({"contentType": 3,
        "guid": "c0000000-0000-4000-8000-000000000004",
        "companyId": "c0a00000-0000-4000-8000-000000000001", "companyName": "From a story"})");
    // The story names the same company id as the page, so this is the case where a card could
    // overwrite fuller data. The stored pointer must not move, and the page keeps its share
    // address, which the story's JSON does not carry.
    EXPECT_EQ(StoredCompany(kCompany), page);
    EXPECT_EQ(page->ShareUrl, "https://korvan.example/c/lighthouse");

    // A team's company comes through the company converter too.
    const auto teams = serializer->Deserialize<std::vector<UserTeamResponse>>(ReadBackendFixture("teams.json"));
    EXPECT_EQ(StoredCompany(Guid::Parse("c0a00000-0000-4000-8000-000000000002")), teams[0].Company);
}

TEST_F(ContentToReposTest, CardsWithoutACompanyOrOfUnknownKindStoreNoCompany) {
    // No contentType and no company fields: the card is still stored under its id, while the check
    // at the end of the test confirms that no company entry came from it.
    serializer->Deserialize<std::shared_ptr<FeedCardResponse>>(R"({"guid": "c0000000-0000-4000-8000-000000000001"})");
    EXPECT_NE(StoredCard(CardId(1)), nullptr);
    const auto unknown = korvan::testing::PlainAppSerializer().Deserialize<std::shared_ptr<FeedCardResponse>>(
        R"({"contentType": 9, "guid": "c0000000-0000-4000-8000-000000000007"})");
    // Calls the handler directly with an unknown card. It must hand back the same pointer, so that
    // the card can stay in its page, and store nothing.
    EXPECT_EQ(handler->HandleFeedCardJsonConversion(unknown), unknown);
    EXPECT_EQ(StoredCard(CardId(7)), nullptr);
    // A plain space card that says 5 is a card, not one of the user's own spaces.
    serializer->Deserialize<MyHomePageResponse>(
        R"({"homePageEntries": [{"space": {"contentType": 5, "guid": "c0000000-0000-4000-8000-000000000006"}}]})");
    EXPECT_NE(StoredCard(CardId(6)), nullptr);
    std::shared_ptr<MySpaceCardResponse> mySpace;
    EXPECT_FALSE(mySpaces->TryGet(CardId(6), mySpace));
    EXPECT_EQ(StoredCompany(kCompany), nullptr);
}

TEST_F(ContentToReposTest, ACardWithoutAnIdIsLeftOutOfItsPageAndLogged) {
    // Has to exist before the read so that it can catch the warning logged during it.
    LoggedWarnings warnings;
    const auto page =
        serializer->Deserialize<LoadFeedCardsPageResponse>(ReadBackendFixture("feed-page-with-card-without-id.json"));
    // Only the card without an id is dropped. The unknown card with contentType 9 stays in the
    // page, and the good card after the dropped one is still converted and stored.
    ASSERT_EQ(page.Cards.size(), 3u);
    EXPECT_EQ(page.Cards[0]->Uuid(), Guid::Parse("c1000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(page.Cards[1]->ContentType(), 9);
    EXPECT_EQ(page.Cards[2]->Uuid(), Guid::Parse("c1000000-0000-4000-8000-000000000003"));
    EXPECT_NE(StoredCard(page.Cards[2]->Uuid()), nullptr);
    ASSERT_EQ(warnings.Texts().size(), 1u);
    EXPECT_NE(warnings.Texts()[0].find("[1]"), std::string::npos) << warnings.Texts()[0];
    EXPECT_NE(warnings.Texts()[0].find("contentType 0 without an id"), std::string::npos) << warnings.Texts()[0];

    // Read alone, such a card cannot be stored: the read fails with the repository's refusal.
    EXPECT_THROW(
        try {
            // EXPECT_THROW checks only the type, so the inner catch looks at the message first and
            // then rethrows to let the outer check see the exception.
            serializer->Deserialize<std::shared_ptr<FeedCardResponse>>(R"({"contentType": 0, "title": "no id"})");
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("guid cannot be empty"), std::string::npos) << error.what();
            throw;
        },
        std::exception);

    // Home page entries whose card has no id are left out the same way.
    const auto home = serializer->Deserialize<MyHomePageResponse>(
        R"({"homePageEntries": [{"type": 1, "userStory": {"message": "no id"}}, {"type": 2}]})");
    // Of the two entries the first goes because its story has no id. The second holds no card at
    // all, which is no reason to drop it.
    EXPECT_EQ(home.Content.size(), 1u);
}

TEST_F(ContentToReposTest, FeedsAndCategoriesAreStoredWithTitlesForTheChosenLanguage) {
    const auto english =
        serializer->Deserialize<std::vector<std::shared_ptr<CategoryResponse>>>(ReadBackendFixture("categories.json"));
    ASSERT_EQ(english.size(), 4u);  // the category without an id is left out
    // With English chosen the Arabic title arrives exactly as the backend wrote it.
    EXPECT_EQ(english[1]->Title(), "سفر");
    std::shared_ptr<IFeedResponse> stored;
    ASSERT_TRUE(feeds->TryGet(english[1], stored));
    EXPECT_EQ(stored, english[1]);

    // The title is settled while reading, so the same fixture is read again after the switch to
    // get titles for the new language.
    language.SetValue(AppLanguage{"العربية", "ar"});
    const auto arabic =
        serializer->Deserialize<std::vector<std::shared_ptr<CategoryResponse>>>(ReadBackendFixture("categories.json"));
    const std::string reshaped = l10n::ReshapeForDisplay("سفر");
    // Guards the next check: if reshaping left this word unchanged, the title comparison would
    // pass without proving anything.
    ASSERT_NE(reshaped, "سفر");
    EXPECT_EQ(arabic[1]->Title(), reshaped);
    EXPECT_EQ(arabic[0]->Title(), "Travel");  // nothing to reshape
    ASSERT_TRUE(feeds->TryGet(arabic[1], stored));
    EXPECT_EQ(stored->Title(), reshaped);
    // Categories are found by object, not by id: a new category with the same id misses the stored
    // one.
    EXPECT_FALSE(feeds->TryGet(std::make_shared<CategoryResponse>("x", arabic[1]->Uuid()), stored));

    const auto feedList =
        serializer->Deserialize<std::vector<std::shared_ptr<FeedResponse>>>(ReadBackendFixture("feeds.json"));
    ASSERT_EQ(feedList.size(), 7u);
    // Unlike a category, a feed is keyed by its id and kind, so a freshly made feed with both
    // equal finds the stored object.
    const auto lookUp = std::make_shared<FeedResponse>("", feedList[0]->Uuid(), FeedTypes::Bookmarks);
    ASSERT_TRUE(feeds->TryGet(lookUp, stored));
    EXPECT_EQ(stored, feedList[0]);
    // The feed's first page went through the card converter as well.
    EXPECT_EQ(StoredCard(CardId(1)), feedList[0]->Page()->Cards[0]);
}

TEST(RepositoriesClearController, ClearsEveryRepositoryOnEachFeedRefresh) {
    rx::ManualFrameScheduler frames;
    auto cards = std::make_shared<FeedCardsRepository>();
    auto companies = std::make_shared<CompanyPageRepository>();
    rx::Subject<rx::Unit> refreshFeeds;
    RepositoriesClearController controller(refreshFeeds, {cards, companies});
    controller.Initialize();

    const auto card = std::make_shared<SpaceCardResponse>(CardId(1));
    cards->Add(card);
    auto company = std::make_shared<CompanyPageResponse>();
    company->SetUuid(kCompany);
    companies->Add(company);
    std::vector<std::shared_ptr<FeedCardResponse>> heard;
    // Subscribing delivers the current card at once, which is the first of the two entries
    // expected in heard.
    auto subscription = cards->ObserveByKey(CardId(1)).Subscribe([&](const auto& value) { heard.push_back(value); });

    refreshFeeds.OnNext(rx::Unit{});
    std::shared_ptr<FeedCardResponse> storedCard;
    std::shared_ptr<CompanyPageResponse> storedCompany;
    // The store is already empty before any frame has run. Only the notice to observers waits for
    // the step below.
    EXPECT_FALSE(cards->TryGet(CardId(1), storedCard));
    EXPECT_FALSE(companies->TryGet(kCompany, storedCompany));
    frames.Step();
    EXPECT_EQ(heard, (std::vector<std::shared_ptr<FeedCardResponse>>{card, card}));  // told of the removal

    // After Dispose the controller no longer follows the refresh signal, so the card added next
    // survives it.
    controller.Dispose();
    cards->Add(card);
    refreshFeeds.OnNext(rx::Unit{});
    EXPECT_TRUE(cards->TryGet(CardId(1), storedCard));
    subscription->Dispose();
}
