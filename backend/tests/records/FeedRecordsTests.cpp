/*
 * Pins how feeds and categories pass between JSON and records, how feed keys compare, and when the
 * enum converter falls back. The reading tests send a fixture or inline JSON through the shared
 * plain serializer, which has no conversion handlers, so they see what the converters produce by
 * themselves. The writing test parses its output again before comparing, which keeps key order and
 * spacing out of the result. The key and converter tests at the end build their objects directly
 * and need no fixture.
 */
#include <gtest/gtest.h>

#include "backend/records/CategoryResponse.h"
#include "backend/records/FeedResponse.h"
#include "backend/records/FeedResponseKey.h"
#include "backend/records/json/StringEnumConverterWithFallback.h"
#include "backend/tests/records/RecordTestSupport.h"

using namespace korvan;
using korvan::testing::PlainAppSerializer;
using korvan::testing::ReadBackendFixture;

using Feeds = std::vector<std::shared_ptr<FeedResponse>>;
using Categories = std::vector<std::shared_ptr<CategoryResponse>>;

TEST(FeedRecords, ReadTheKindByNameOrNumberAndFallBackToUnknown) {
    const auto feeds = PlainAppSerializer().Deserialize<Feeds>(ReadBackendFixture("feeds.json"));
    // The rows follow the order of feeds.json, since the loop pairs both lists by index; a feed
    // added to the fixture needs its row at the same position.
    const std::vector<std::pair<std::string, FeedTypes>> expected = {
        {"Bookmarks", FeedTypes::Bookmarks},
        {"Featured", FeedTypes::Featured},
        {"Named by no kind", FeedTypes::Unknown},
        {"A kind from the future", static_cast<FeedTypes>(99)},  // numbers are taken unchecked
        {"Another letter case", FeedTypes::MySpaces},
        {"Not a whole number", FeedTypes::Unknown},
        {"Without a kind", FeedTypes::Unknown},
    };
    // A fatal check, because the loop indexes `expected` by the number of feeds read and would run
    // past its end if there were more.
    ASSERT_EQ(feeds.size(), expected.size());
    for (std::size_t i = 0; i < feeds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(feeds[i]->Title(), expected[i].first);
        EXPECT_EQ(feeds[i]->Type(), expected[i].second);
    }
    EXPECT_EQ(feeds[0]->Uuid(), Guid::Parse("f0000000-0000-4000-8000-000000000001"));
    ASSERT_NE(feeds[0]->Page(), nullptr);
    ASSERT_EQ(feeds[0]->Page()->Cards.size(), 1u);
    EXPECT_TRUE(feeds[0]->Page()->IsLastPage);
    EXPECT_EQ(feeds[1]->Page(), nullptr);
}

TEST(FeedRecords, AreWrittenWithTheKindsName) {
    const FeedResponse bookmarks("Bookmarks", Guid::Parse("f0000000-0000-4000-8000-000000000001"),
                                 FeedTypes::Bookmarks);
    const FeedResponse future("Future", Guid::Parse("f0000000-0000-4000-8000-000000000004"),
                              static_cast<FeedTypes>(99));
    const auto written = nlohmann::json::parse(PlainAppSerializer().Serialize(bookmarks));
    // Comparing the whole object also shows that a feed without a page is written without a key
    // for it.
    EXPECT_EQ(written,
              nlohmann::json::parse(R"({"title": "Bookmarks", "identifier": "f0000000-0000-4000-8000-000000000001",
                                                 "type": "Bookmarks"})"));
    // 99 has no name to write, so the number itself goes out. The reader takes it back unchecked,
    // and the unknown kind survives the round trip.
    EXPECT_EQ(nlohmann::json::parse(PlainAppSerializer().Serialize(future))["type"], 99);
    const auto again =
        PlainAppSerializer().Deserialize<std::shared_ptr<FeedResponse>>(PlainAppSerializer().Serialize(future));
    EXPECT_EQ(again->Type(), static_cast<FeedTypes>(99));
}

TEST(CategoryRecords, KeepCategoryUnlessTheJsonNamesAKindItCannotRead) {
    const auto categories = PlainAppSerializer().Deserialize<Categories>(ReadBackendFixture("categories.json"));
    ASSERT_EQ(categories.size(), 5u);  // without a handler nothing is left out
    EXPECT_EQ(categories[0]->Title(), "Travel");
    EXPECT_EQ(categories[0]->ImageUrl, "https://cdn.example.com/cat/travel.png");
    EXPECT_EQ(categories[0]->Type(), FeedTypes::Category);
    EXPECT_EQ(categories[1]->Type(), FeedTypes::Category);
    EXPECT_EQ(categories[2]->Type(), FeedTypes::Unknown);
    EXPECT_TRUE(categories[3]->Uuid().IsEmpty());
    ASSERT_NE(categories[4]->Page(), nullptr);
    EXPECT_TRUE(categories[4]->Page()->Cards.empty());  // "results": null keeps the empty list
    // The constructor takes no kind, so a category built in code is a Category from the start.
    EXPECT_EQ(CategoryResponse("t", Guid()).Type(), FeedTypes::Category);
}

TEST(CardPages, WithoutResultsHaveNoCards) {
    // A missing key, a null and an empty array all end as the same empty list.
    for (const char* json : {"{}", R"({"results": null})", R"({"results": []})"}) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(PlainAppSerializer().Deserialize<LoadFeedCardsPageResponse>(json).Cards.empty());
    }
}

TEST(FeedKeys, AreTheIdAndKindForFeedsAndTheObjectForCategories) {
    const Guid id = Guid::Parse("f0000000-0000-4000-8000-000000000001");
    // The titles differ while id and kind agree, so the equality below shows that the title is no
    // part of the key.
    const auto a = std::make_shared<FeedResponse>("a", id, FeedTypes::Category);
    const auto b = std::make_shared<FeedResponse>("b", id, FeedTypes::Category);
    const auto otherKind = std::make_shared<FeedResponse>("a", id, FeedTypes::Company);
    const auto category = std::make_shared<CategoryResponse>("a", id);
    const auto sameCategory = std::make_shared<CategoryResponse>("a", id);
    const FeedResponseKeyEqual equal;
    const FeedResponseKeyHash hash;

    EXPECT_TRUE(equal(a, b));
    // Equal keys must hash alike, or an unordered container would search the wrong bucket and miss
    // the entry.
    EXPECT_EQ(hash(a), hash(b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(equal(a, otherKind));
    // Both have the same id and the kind Category; being a CategoryResponse is what sets the
    // second one apart.
    EXPECT_FALSE(equal(a, category));
    // Same title and id, yet two different keys: finding a category again takes the very object it
    // was stored under.
    EXPECT_FALSE(equal(category, sameCategory));
    EXPECT_TRUE(equal(category, category));
}

TEST(StringEnumConverterWithFallback, ServesOnlyTheEnumerationWithADefinedFallback) {
    EXPECT_TRUE(StringEnumConverterWithFallback<FeedTypes>().CanConvert(typeid(FeedTypes)));
    EXPECT_FALSE(StringEnumConverterWithFallback<FeedTypes>().CanConvert(typeid(std::optional<FeedTypes>)));
    // With a fallback that is no member of the enumeration, the converter declines the type
    // altogether.
    EXPECT_FALSE(StringEnumConverterWithFallback<FeedTypes>(1000).CanConvert(typeid(FeedTypes)));

    const StringEnumConverterWithFallback<FeedTypes> toCategory(static_cast<std::int64_t>(FeedTypes::Category));
    const auto read = [&](const nlohmann::json& json) {
        // Starts as Unknown, so a Category seen below must have been stored by the converter.
        FeedTypes value = FeedTypes::Unknown;
        toCategory.Read(json, typeid(FeedTypes), &value, PlainAppSerializer().Mapper());
        return value;
    };
    EXPECT_EQ(read("Likes"), FeedTypes::Likes);
    // Digits in a string count as a number, so "13" gives the kind with the value 13 and not the
    // fallback.
    EXPECT_EQ(read("13"), FeedTypes::Likes);
    EXPECT_EQ(read(true), FeedTypes::Category);
    EXPECT_EQ(read(nlohmann::json::array()), FeedTypes::Category);
    // Cut to 32 bits this would become 705032704, which would pass as an unchecked number like 99
    // does; the converter takes the fallback instead.
    EXPECT_EQ(read(5000000000LL), FeedTypes::Category);  // beyond 32 bits
    EXPECT_EQ(ToString(FeedTypes::UserStoryLikes), "UserStoryLikes");
    EXPECT_EQ(ToString(static_cast<FeedTypes>(99)), "99");
}
