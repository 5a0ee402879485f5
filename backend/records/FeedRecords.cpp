/*
 * Holds the names of the feed kinds, the JSON member tables of feeds, categories and card pages,
 * and the hashing and equality that let feeds serve as container keys. One name table backs both
 * EnumMembers and ToString. The key functors look for a FeedBaseResponse behind the interface: if
 * there is one, its id and kind decide, otherwise the object's address does. Hash and equality
 * have to change together, since equal keys must hash alike.
 */
#include <array>
#include <functional>

#include "backend/records/CategoryResponse.h"
#include "backend/records/FeedBaseResponse.h"
#include "backend/records/FeedResponse.h"
#include "backend/records/FeedResponseKey.h"
#include "backend/records/FeedTypes.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "backend/records/json/StringEnumConverterWithFallback.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

// Covers the numbers 0 to 21. A new kind needs a row here and a larger array size; a size raised
// without a row would leave an entry with an empty name.
constexpr std::array<std::pair<FeedTypes, std::string_view>, 22> kFeedTypeNames{{
    {FeedTypes::Unknown, "Unknown"},
    {FeedTypes::Featured, "Featured"},
    {FeedTypes::New, "New"},
    {FeedTypes::Popular, "Popular"},
    {FeedTypes::History, "History"},
    {FeedTypes::Bookmarks, "Bookmarks"},
    {FeedTypes::Category, "Category"},
    {FeedTypes::Company, "Company"},
    {FeedTypes::WatchedNow, "WatchedNow"},
    {FeedTypes::FeaturedCompanies, "FeaturedCompanies"},
    {FeedTypes::FeaturedCategories, "FeaturedCategories"},
    {FeedTypes::SubscribedCreators, "SubscribedCreators"},
    {FeedTypes::MySpaces, "MySpaces"},
    {FeedTypes::Likes, "Likes"},
    {FeedTypes::Subscriptions, "Subscriptions"},
    {FeedTypes::FeaturedStories, "FeaturedStories"},
    {FeedTypes::FeaturedUserStories, "FeaturedUserStories"},
    {FeedTypes::MyUserStories, "MyUserStories"},
    {FeedTypes::UserStoryLikes, "UserStoryLikes"},
    {FeedTypes::SpaceUserStories, "SpaceUserStories"},
    {FeedTypes::UserSubscribedCreators, "UserSubscribedCreators"},
    {FeedTypes::UserUserStories, "UserUserStories"},
}};

}  // namespace

// The argument only selects the overload by enum type; its value is unused. The span stays valid
// because the array has static storage.
std::span<const std::pair<FeedTypes, std::string_view>> EnumMembers(FeedTypes) { return kFeedTypeNames; }

std::string ToString(FeedTypes type) {
    for (const auto& [value, name] : kFeedTypeNames) {
        if (value == type) return std::string(name);
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

void FeedBaseResponse::Describe(JsonFields<FeedBaseResponse>& fields) {
    fields("title", &FeedBaseResponse::title_);
    fields("identifier", &FeedBaseResponse::uuid_);
    fields("page", &FeedBaseResponse::page_);
    fields("type", &FeedBaseResponse::type_).Converter<StringEnumConverterWithFallback<FeedTypes>>();
}

// Depends only on id and kind, so SetTitle can be called on a feed already used as a key.
std::int32_t FeedBaseResponse::GetHashCode() const {
    const std::size_t full = std::hash<Guid>{}(uuid_);
    // Folds the upper half of the 64-bit hash into the lower one, so both halves count. With a
    // folded value of 1 and Bookmarks (5), the sum below wraps to 448425517.
    const auto uuidHash = static_cast<std::uint32_t>(full ^ (full >> 32));
    // Unsigned arithmetic wraps as the signed formula does, without overflow being undefined.
    const std::uint32_t hash = uuidHash * static_cast<std::uint32_t>(-1521134295) +
                               static_cast<std::uint32_t>(static_cast<std::int32_t>(type_)) + 1969559807u;
    return static_cast<std::int32_t>(hash);
}

void FeedResponse::Describe(JsonFields<FeedResponse>& fields) { fields.Base<FeedBaseResponse>(); }

void CategoryResponse::Describe(JsonFields<CategoryResponse>& fields) {
    // Does not use the base feed table: a category gets its title from "name" and its id from
    // "partialLoadId".
    fields("name", &CategoryResponse::title_);
    fields("partialLoadId", &CategoryResponse::uuid_);
    fields("image", &CategoryResponse::ImageUrl).Converter<AssetUrlJsonConverter>();
    fields("page", &CategoryResponse::page_);
    fields("type", &CategoryResponse::type_).Converter<StringEnumConverterWithFallback<FeedTypes>>();
}

void LoadFeedCardsPageResponse::Describe(JsonFields<LoadFeedCardsPageResponse>& fields) {
    fields("currentPage", &LoadFeedCardsPageResponse::CurrentPage);
    fields("pageCount", &LoadFeedCardsPageResponse::PageCount);
    fields("rowCount", &LoadFeedCardsPageResponse::TotalCards);
    fields("isLastPage", &LoadFeedCardsPageResponse::IsLastPage);
    fields("results", &LoadFeedCardsPageResponse::Cards);
}

std::size_t FeedResponseKeyHash::operator()(const IFeedResponse* feed) const {
    if (const auto* base = dynamic_cast<const FeedBaseResponse*>(feed)) {
        // Going through the unsigned type keeps a negative hash from being sign-extended: -1
        // becomes 0xFFFFFFFF.
        return static_cast<std::size_t>(static_cast<std::uint32_t>(base->GetHashCode()));
    }
    return std::hash<const IFeedResponse*>{}(feed);
}

bool FeedResponseKeyEqual::operator()(const IFeedResponse* x, const IFeedResponse* y) const {
    // Settles the same category object and two nulls. Past this point a null or a category on
    // either side makes the cast fail, so the result is false.
    if (x == y) return true;
    const auto* left = dynamic_cast<const FeedBaseResponse*>(x);
    const auto* right = dynamic_cast<const FeedBaseResponse*>(y);
    return left && right && left->Uuid() == right->Uuid() && left->Type() == right->Type();
}

}  // namespace korvan
