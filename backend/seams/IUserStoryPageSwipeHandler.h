#pragma once
// What the user-story page asks when the user swipes up (the next story of the feed the story
// came from) or down (the previous one). The app implements it over the feed's bucket; the page
// gets the one app-wide instance. Main thread.

#include <optional>

#include "backend/records/UserStoryCardResponse.h"
#include "backend/seams/PageParams.h"

namespace korvan::app {

class IUserStoryPageSwipeHandler {
public:
    using Origin = std::optional<FeedCardOrigin<UserStoryCardResponse>>;

    virtual ~IUserStoryPageSwipeHandler() = default;
    virtual bool CanPageSwipeNext(const Origin& origin) = 0;
    virtual bool CanPageSwipePrevious(const Origin& origin) = 0;
    // Replaces the story page on top of the stack by the story the swipe leads to, if any.
    virtual void HandlePageSwipe(UserStorySwipeDirection direction, const Origin& origin) = 0;
};

}  // namespace korvan::app
