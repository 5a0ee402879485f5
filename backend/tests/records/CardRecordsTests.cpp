/*
 * Checks how feed cards are read from the backend's JSON and written back, and the rules built on
 * the resulting cards: ids, companies, version support, asset lists, equality and texts. The page
 * tests share a fixture that reads one sample page, from which they pick cards by position, so
 * they depend on the order in that file. The other tests feed short inline JSON through two
 * helpers, one asking for the general card type and one for a space card. Reading and writing use
 * the same plain serializer, so a round trip exercises both directions.
 */
#include <gtest/gtest.h>

#include <typeindex>
#include <unordered_set>

#include "backend/records/CategoryCardResponse.h"
#include "backend/records/CompanyCardResponse.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/SpaceCardResponseExtensions.h"
#include "backend/records/StoryCardResponse.h"
#include "backend/records/UnknownFeedCardResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/tests/records/RecordTestSupport.h"

using namespace korvan;
using korvan::testing::PlainAppSerializer;
using korvan::testing::ReadBackendFixture;

namespace {

// Builds the last group of the id from eleven zeros and n, so n must be a single digit: 1 gives
// "000000000001", while 10 would make the group one digit too long.
Guid CardId(int n) { return Guid::Parse("c0000000-0000-4000-8000-" + std::string(11, '0') + std::to_string(n)); }

// Asks for the base type, so the content type in the JSON decides which class is made. JSON
// without one still yields a card, as the id cases below show.
std::shared_ptr<FeedCardResponse> ReadCard(const std::string& json) {
    return PlainAppSerializer().Deserialize<std::shared_ptr<FeedCardResponse>>(json);
}

// Asks for a space card directly, which lets the inline JSON leave out the content type.
std::shared_ptr<SpaceCardResponse> ReadSpaceCard(const std::string& json) {
    return PlainAppSerializer().Deserialize<std::shared_ptr<SpaceCardResponse>>(json);
}

}  // namespace

class FeedPageFixture : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the page is read again every time
    // and no test sees another's changes.
    LoadFeedCardsPageResponse page =
        PlainAppSerializer().Deserialize<LoadFeedCardsPageResponse>(ReadBackendFixture("feed-page.json"));

    template <typename K>
    const K& CardAt(std::size_t index) {
        // The cast also accepts derived kinds: a my-space card would pass as a space card. An
        // exception reports a mismatch because ASSERT macros cannot be used in a function that
        // returns a value. The reference stays valid as long as the page holds the card.
        const auto* card = dynamic_cast<const K*>(page.Cards.at(index).get());
        if (!card) throw std::logic_error("card " + std::to_string(index) + " is not of the expected kind");
        return *card;
    }
};

TEST_F(FeedPageFixture, EveryCardReadsIntoTheKindItsContentTypeNames) {
    EXPECT_EQ(page.CurrentPage, 4);
    EXPECT_EQ(page.PageCount, 3);
    EXPECT_EQ(page.TotalCards, 25);
    // The current page, 4, lies beyond the page count, 3, and still this is false, so the flag
    // must not be taken to mean "at or past the last page".
    EXPECT_FALSE(page.IsLastPage);

    // Pairs the exact class with the content type for each position. 9 and -1 have no class of
    // their own and both become an unknown card, which keeps its number so that the two can still
    // be told apart.
    const std::vector<std::pair<std::type_index, int>> expected = {
        {typeid(SpaceCardResponse), 0},       {typeid(CompanyCardResponse), 1},      {typeid(CategoryCardResponse), 2},
        {typeid(StoryCardResponse), 3},       {typeid(UserStoryCardResponse), 4},    {typeid(MySpaceCardResponse), 5},
        {typeid(UnknownFeedCardResponse), 9}, {typeid(UnknownFeedCardResponse), -1}, {typeid(SpaceCardResponse), 0},
    };
    // This has to stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(page.Cards.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // typeid on the dereferenced pointer gives the exact runtime class, which a cast would
        // not: the my-space card at index 5 must not pass for a plain space card.
        EXPECT_EQ(std::type_index(typeid(*page.Cards[i])), expected[i].first);
        EXPECT_EQ(page.Cards[i]->ContentType(), expected[i].second);
        EXPECT_EQ(page.Cards[i]->Uuid(), CardId(static_cast<int>(i) + 1));
    }
    // A my-space card is a space card too.
    EXPECT_NE(dynamic_cast<const SpaceCardResponse*>(page.Cards[5].get()), nullptr);
}

TEST_F(FeedPageFixture, ASpaceCardReadsEveryMemberWithItsCompany) {
    const auto& card = CardAt<SpaceCardResponse>(0);
    EXPECT_EQ(card.Title, "Harbour at Dusk");
    EXPECT_EQ(card.Subtitle, "A walk along the quay");
    EXPECT_EQ(card.ShareText, "Come and see the harbour");
    EXPECT_EQ(card.ShareUrl, "https://korvan.example/s/hrb");
    EXPECT_EQ(card.Code, "HRB123");
    EXPECT_EQ(card.ImageUrl, "https://cdn.example.com/img/harbour.jpg?w=512");  // fragment dropped
    EXPECT_EQ(card.DetailImageUrl, "");                                         // ftp is no asset address
    EXPECT_EQ(card.DetailVideoUrl, "https://cdn.example.com/video/header.mp4");
    // The fourth component is the alpha value, so this is a half-transparent red.
    EXPECT_EQ(ToColor32(card.Color), Color32(255, 0, 0, 128));
    EXPECT_EQ(card.CategoryPrimaryId, Guid::Parse("ca000000-0000-4000-8000-000000000001"));
    // Five GiB, more than 32 bits can hold, so the member has to stay a 64-bit integer.
    EXPECT_EQ(card.TotalSizeInBytes, 5368709120);
    // The date is kept as text, just as it was sent.
    EXPECT_EQ(card.PublishDate, "2024-05-01T10:00:00Z");
    EXPECT_TRUE(card.IsBookmarked);
    EXPECT_EQ(card.PrivacyMode, SpacePrivacyModes::Unlisted);
    EXPECT_TRUE(card.HasRestrictedContent);
    EXPECT_TRUE(card.HasRequiredAnchor);
    EXPECT_EQ(card.ViewsCount, 1200);
    EXPECT_EQ(card.LikesCount, 34);
    EXPECT_EQ(card.SpaceVersion(), Version(1, 4, 0, 0));

    // The company is no object of its own in the JSON; it is put together from the card's flat
    // company fields, such as "companyName".
    ASSERT_NE(card.Company(), nullptr);
    EXPECT_EQ(card.Company()->Uuid(), Guid::Parse("c0a00000-0000-4000-8000-000000000001"));
    EXPECT_EQ(card.Company()->Name(), "Lighthouse Studio");
    EXPECT_EQ(card.Company()->Descriptor(), "Scenes from the coast");
    EXPECT_EQ(card.Company()->LogoUrl(), "https://cdn.example.com/logo/lighthouse.png");
    EXPECT_TRUE(card.Company()->IsSubscribed());
    EXPECT_FALSE(card.Company()->AreNotificationsEnabled());
    EXPECT_EQ(card.Company()->SubscribersCount(), 812);
    EXPECT_EQ(card.Company()->PageHeaderUrl, "");
}

TEST_F(FeedPageFixture, TheOtherKindsReadTheirOwnMembers) {
    const auto& company = CardAt<CompanyCardResponse>(1);
    EXPECT_EQ(company.Name(), "Lighthouse Studio");
    EXPECT_EQ(company.SubscribersCount(), 812);
    EXPECT_TRUE(company.AreNotificationsEnabled());

    EXPECT_EQ(CardAt<CategoryCardResponse>(2).Title, "Travel");  // "Title": keys match in any letter case

    const auto& story = CardAt<StoryCardResponse>(3);
    EXPECT_EQ(story.VideoUrl, "https://cdn.example.com/story/coast.mp4");
    ASSERT_NE(story.Company(), nullptr);
    EXPECT_EQ(story.Company()->Name(), "Lighthouse Studio (from a story)");

    const auto& userStory = CardAt<UserStoryCardResponse>(4);
    EXPECT_EQ(userStory.SpaceUuid, CardId(1));
    EXPECT_EQ(userStory.ViewsCount, 10);
    EXPECT_EQ(userStory.PhotoUrl, "https://cdn.example.com/us/photo.jpg");
    EXPECT_FALSE(userStory.PrivacyMode.has_value());  // "privacyMode": null
    ASSERT_NE(userStory.User, nullptr);
    EXPECT_EQ(userStory.User->Name, "Mira");

    const auto& mySpace = CardAt<MySpaceCardResponse>(5);
    EXPECT_TRUE(mySpace.HeatmapsAvailable);
    // A text that is no version does not fail the read but becomes 0.0.0. That ranks below the
    // supported version, so the card counts as supported.
    EXPECT_EQ(mySpace.SpaceVersion(), Version(0, 0, 0));  // "not a version"
    EXPECT_TRUE(SpaceCardResponseExtensions::IsSupported(mySpace));
}

TEST_F(FeedPageFixture, WrittenCardsKeepTheirKindsAndReadBackTheSame) {
    const std::string written = PlainAppSerializer().Serialize(page);
    const auto json = nlohmann::json::parse(written);
    const auto& space = json["results"][0];
    EXPECT_EQ(space["spaceVersion"], "1.4.0.0");
    EXPECT_EQ(space["companyName"], "Lighthouse Studio");
    EXPECT_EQ(space["privacyMode"], 1);
    // These members are worked out from other fields, so writing them would store the same fact
    // twice. Both spellings of the id are checked, in case a naming rule changes the first letter.
    for (const char* derived : {"Uuid", "uuid", "Company", "SpaceVersion"}) EXPECT_FALSE(space.contains(derived));
    // The sample page has an explicit null here; the written form drops the key instead, and both
    // read as an absent value.
    EXPECT_FALSE(json["results"][4].contains("privacyMode"));  // absent is not written
    EXPECT_EQ(json["results"][5]["heatmapsAvailable"], true);

    const auto again = PlainAppSerializer().Deserialize<LoadFeedCardsPageResponse>(written);
    ASSERT_EQ(again.Cards.size(), page.Cards.size());
    for (std::size_t i = 0; i < page.Cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::type_index(typeid(*again.Cards[i])), std::type_index(typeid(*page.Cards[i])));
        EXPECT_EQ(again.Cards[i]->Uuid(), page.Cards[i]->Uuid());
        EXPECT_EQ(again.Cards[i]->ContentType(), page.Cards[i]->ContentType());
    }
    // The reference form of the cast throws if the kind was lost, which fails the test right here.
    const auto& card = dynamic_cast<const SpaceCardResponse&>(*again.Cards[0]);
    // This comparer ignores some members, the title among them, so the company name and the color
    // are checked separately.
    EXPECT_TRUE(SpaceCardResponse::UpToDateComparer::Default.Equals(&card, &CardAt<SpaceCardResponse>(0)));
    EXPECT_EQ(card.Company()->Name(), "Lighthouse Studio");
    EXPECT_EQ(card.Color, CardAt<SpaceCardResponse>(0).Color);
}

TEST(CardUuid, IsGuidUnlessEmptyThenIdentifier) {
    const std::string g = "\"11111111-1111-4111-8111-111111111111\"";
    const std::string i = "\"22222222-2222-4222-8222-222222222222\"";
    // The id is taken from "guid" first. A missing, null or all-zero one counts as empty and lets
    // "identifier" step in, and with neither the id is the empty Guid instead of an error.
    const std::vector<std::pair<std::string, Guid>> cases = {
        {"{\"guid\": " + g + ", \"identifier\": " + i + "}", Guid::Parse("11111111-1111-4111-8111-111111111111")},
        {"{\"identifier\": " + i + "}", Guid::Parse("22222222-2222-4222-8222-222222222222")},
        {"{\"guid\": null, \"identifier\": " + i + "}", Guid::Parse("22222222-2222-4222-8222-222222222222")},
        {"{\"guid\": \"00000000-0000-0000-0000-000000000000\", \"identifier\": " + i + "}",
         Guid::Parse("22222222-2222-4222-8222-222222222222")},
        {"{\"title\": \"neither\"}", Guid()},
    };
    for (const auto& [json, uuid] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(ReadCard(json)->Uuid(), uuid);
    }
}

TEST(CardCompany, IsMadeOnlyWhenTheCardNamesACompanyId) {
    EXPECT_EQ(ReadSpaceCard(R"({"guid": "11111111-1111-4111-8111-111111111111"})")->Company(), nullptr);
    // An all-zero id counts as no company, even though a name was sent with it.
    EXPECT_EQ(ReadSpaceCard(R"({"companyId": "00000000-0000-0000-0000-000000000000", "companyName": "x"})")->Company(),
              nullptr);
    // The id alone is enough for a company; its missing name reads as an empty string.
    const auto card = ReadSpaceCard(R"({"companyId": "c0a00000-0000-4000-8000-000000000009"})");
    ASSERT_NE(card->Company(), nullptr);
    EXPECT_EQ(card->Company()->Name(), "");
}

TEST(CardReading, RefusesCardsThatAreNotObjectsOrHaveABadContentType) {
    // Returns the error text, so that the checks can look for the path of the bad element. If
    // nothing is thrown, the substitute text contains no such path and the check fails as it
    // should.
    const auto messageOf = [](const std::string& json) {
        try {
            PlainAppSerializer().Deserialize<LoadFeedCardsPageResponse>(json);
        } catch (const JsonException& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    // A good card comes first so that the reported index has to be 1, which shows that the path
    // points at the bad element and not just at the list.
    EXPECT_NE(messageOf(R"({"results": [{"guid": "11111111-1111-4111-8111-111111111111"}, null]})").find("results[1]"),
              std::string::npos);
    const std::string badType = messageOf(R"({"results": [{"contentType": "space"}]})");
    EXPECT_NE(badType.find("results[0].contentType"), std::string::npos) << badType;
}

TEST(SpaceCardSupport, ComparesTheSpaceVersionWithTheSupportedOne) {
    struct Case {
        std::string version;
        bool supported;
    };
    const std::vector<Case> cases = {
        {"1.4.0", true}, {"1.4", true}, {"1.3.9.9", true}, {"1.4.0.0", false}, {"1.5", false}, {"2", true}, {"", true},
    };
    for (const auto& [version, supported] : cases) {
        SCOPED_TRACE(version);
        const auto card = ReadSpaceCard(R"({"spaceVersion": ")" + version + "\"}");
        // Filled just when the space is refused, which is why the result and the presence of the
        // error are compared with each other.
        std::optional<SpaceUnsupportedException> error;
        EXPECT_EQ(SpaceCardResponseExtensions::IsSpaceSupported(*card, error), supported);
        EXPECT_EQ(error.has_value(), !supported);
        if (error) {
            EXPECT_EQ(error->Reason(), SpaceUnsupportedException::Reasons::OUTDATED);
            EXPECT_EQ(std::string(error->what()), "Space requires Core version: " + version);
        }
    }
}

TEST(SpaceCardAssets, AppendsTheImagesInOrderButNeverTheVideo) {
    auto card = ReadSpaceCard(R"({"imgURL": "https://a.example/1.jpg", "imageFeaturedHeader": "https://a.example/4.jpg",
                                  "companyId": "c0a00000-0000-4000-8000-000000000009",
                                  "companyLogo": "https://a.example/logo.png"})");
    // The list starts with an entry to show that the call appends and does not clear what the
    // caller collected before.
    std::vector<std::string> urls = {"already there"};
    EXPECT_TRUE(card->GetExternalAssets(urls));
    EXPECT_EQ(urls, (std::vector<std::string>{"already there", "https://a.example/1.jpg", "https://a.example/4.jpg",
                                              "https://a.example/logo.png"}));

    const auto videoOnly = ReadSpaceCard(R"({"videoDetailPageHeader": "https://a.example/v.mp4"})");
    urls.clear();
    // The result tells whether something was added. A card with nothing but a video adds nothing,
    // so it is false and the list stays empty.
    EXPECT_FALSE(videoOnly->GetExternalAssets(urls));
    EXPECT_TRUE(urls.empty());
}

TEST(SpaceCardComparers, CompareAndHashByValue) {
    // The first two cards share id and image but differ in title; the third differs from them in
    // both id and image. Each comparer must therefore see two groups.
    const auto a = ReadSpaceCard(R"({"guid": "11111111-1111-4111-8111-111111111111", "title": "A",
                                     "imgURL": "https://a.example/1.jpg"})");
    const auto b = ReadSpaceCard(R"({"guid": "11111111-1111-4111-8111-111111111111", "title": "B",
                                     "imgURL": "https://a.example/1.jpg"})");
    const auto c = ReadSpaceCard(R"({"guid": "33333333-3333-4333-8333-333333333333",
                                     "imgURL": "https://a.example/2.jpg"})");
    const auto& uuids = SpaceCardResponse::UuidComparer::Default;
    const auto& upToDate = SpaceCardResponse::UpToDateComparer::Default;

    // Both comparers accept null: two nulls are equal, while a null and a card are not.
    EXPECT_TRUE(uuids.Equals(nullptr, nullptr));
    EXPECT_FALSE(uuids.Equals(a.get(), nullptr));
    EXPECT_TRUE(uuids.Equals(a.get(), b.get()));
    EXPECT_FALSE(uuids.Equals(a.get(), c.get()));
    EXPECT_TRUE(upToDate.Equals(nullptr, nullptr));
    EXPECT_FALSE(upToDate.Equals(nullptr, a.get()));
    EXPECT_TRUE(upToDate.Equals(a.get(), b.get()));  // titles differ, images agree
    EXPECT_FALSE(upToDate.Equals(a.get(), c.get()));

    // Equal cards hash alike, so hashed containers built on the comparers find them.
    EXPECT_EQ(uuids.GetHashCode(a.get()), uuids.GetHashCode(b.get()));
    EXPECT_EQ(upToDate.GetHashCode(a.get()), upToDate.GetHashCode(b.get()));
    // The comparer serves as hash and as equality, so cards are matched by id and not by pointer
    // address. Of the three cards, b is turned away as a duplicate of a, which leaves two.
    std::unordered_set<std::shared_ptr<const SpaceCardResponse>, SpaceCardResponse::UuidComparer,
                       SpaceCardResponse::UuidComparer>
        byUuid{a, b, c};
    EXPECT_EQ(byUuid.size(), 2u);
    // Here the images decide, not the id. Code that adds a member to this equality must keep the
    // hash in step, or equal cards may land in different buckets.
    std::unordered_set<std::shared_ptr<const SpaceCardResponse>, SpaceCardResponse::UpToDateComparer,
                       SpaceCardResponse::UpToDateComparer>
        byImages{a, b, c};
    EXPECT_EQ(byImages.size(), 2u);
}

TEST(AppMadeCards, KeepContentTypeZeroAndTakeTheirArguments) {
    const Guid uuid = Guid::Parse("44444444-4444-4444-8444-444444444444");
    // A category in the feed has content type 2, but one made by the app stays at 0. For such
    // cards the class tells the kind, not the number.
    const CategoryCardResponse category("Travel", uuid, "");
    EXPECT_EQ(category.Uuid(), uuid);
    EXPECT_EQ(category.ContentType(), 0);
    EXPECT_EQ(category.ImageUrl, "");
    const CompanyCardResponse company("Lighthouse", uuid, "https://a.example/logo.png");
    EXPECT_EQ(company.Name(), "Lighthouse");
    EXPECT_EQ(company.LogoUrl(), "https://a.example/logo.png");

    // A placeholder card reads back with its id.
    const auto again = ReadCard(PlainAppSerializer().Serialize(SpaceCardResponse(uuid)));
    // The id itself is a derived member that is not written, so it has to come back through the
    // fields it is read from.
    EXPECT_EQ(again->Uuid(), uuid);
}

TEST(CardTexts, NameTheKindAndTheId) {
    const Guid uuid = Guid::Parse("44444444-4444-4444-8444-444444444444");
    // The general text names the class and the content type, while a space card has a shorter form
    // of its own with just the id.
    EXPECT_EQ(CategoryCardResponse("t", uuid, "").ToString(),
              "FeedCard(CategoryCardResponse) Uuid: 44444444-4444-4444-8444-444444444444, ContentType: 0");
    EXPECT_EQ(SpaceCardResponse(uuid).ToString(), "[SpaceCard: 44444444-4444-4444-8444-444444444444]");
}
