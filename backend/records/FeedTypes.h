#pragma once
// The kinds of feed. The kind decides how further pages of a feed are loaded. In JSON a kind is
// read by name or by number (StringEnumConverterWithFallback); a number is taken as it is, so a
// feed may carry a kind this app does not define.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace korvan {

enum class FeedTypes : std::int32_t {
    Unknown = 0,
    Featured = 1,
    New = 2,
    Popular = 3,
    History = 4,
    Bookmarks = 5,
    Category = 6,
    Company = 7,
    WatchedNow = 8,
    FeaturedCompanies = 9,
    FeaturedCategories = 10,
    SubscribedCreators = 11,
    MySpaces = 12,
    Likes = 13,
    Subscriptions = 14,
    FeaturedStories = 15,
    FeaturedUserStories = 16,
    MyUserStories = 17,
    UserStoryLikes = 18,
    SpaceUserStories = 19,
    UserSubscribedCreators = 20,
    UserUserStories = 21,
};

// Every defined kind with its name, in declaration order.
std::span<const std::pair<FeedTypes, std::string_view>> EnumMembers(FeedTypes);

// The kind's name ("Bookmarks"), or its number for a kind that is not defined ("99").
std::string ToString(FeedTypes type);

}  // namespace korvan
