#pragma once
// The user-story page's swipes: walks the card ids of the feed the story came from, skipping the
// stories of restricted spaces while the user hides restricted content, and replaces the story
// page on top of the stack by the next or previous one. Near the end of the loaded list it asks
// the bucket for the next page in the background; at the very end it shows the loading page
// until that page has arrived (a failure shows the load-more alert and the story stays).
//
// Stories opened by a swipe carry no feed, so the bucket of the first story is kept for them
// until an origin names another feed or the bucket has been disposed. One app-wide instance;
// main thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/commands/AppCommands.h"
#include "app/restricted/AppRestrictedContentController.h"
#include "backend/buckets/FeedCardsBucket.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/seams/AppNavigation.h"
#include "backend/seams/IUserStoryPageSwipeHandler.h"
#include "platform/di/Inject.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::app {

class AppUserStoryPageSwipeHandler final : public IUserStoryPageSwipeHandler, public IDisposable {
public:
    // Cards before the end of the loaded list from which on the next page is asked for.
    static constexpr std::size_t kLookAhead = 10;

    using Interfaces = di::Interfaces<IUserStoryPageSwipeHandler>;
    using Inject = di::Inject<AppCommands, AppNavigation, FeedCardsBucket::Factory, FeedCardsRepository,
                              AppRestrictedContentController>;
    AppUserStoryPageSwipeHandler(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> navigation,
                                 std::shared_ptr<FeedCardsBucket::Factory> feedBucketFactory,
                                 std::shared_ptr<FeedCardsRepository> feedCardsRepo,
                                 std::shared_ptr<AppRestrictedContentController> restrictedContentController);
    ~AppUserStoryPageSwipeHandler() override;

    bool CanPageSwipeNext(const Origin& origin) override;
    bool CanPageSwipePrevious(const Origin& origin) override;
    // A direction other than Up or Down fails with NotImplementedException.
    void HandlePageSwipe(UserStorySwipeDirection direction, const Origin& origin) override;

    // Ends a wait for the next page.
    void Dispose() override;

private:
    // The bucket of the origin's feed; the one held when the origin names none.
    std::shared_ptr<FeedCardsBucket> FindBucket(const Origin& origin);
    // The bucket's card ids without the stories the user's setting hides.
    std::vector<Guid> VisibleCards(const FeedCardsBucketState& state) const;
    void WaitForNextPage(std::shared_ptr<FeedCardsBucket> bucket, Guid current, UserStorySwipeDirection direction,
                         AppNavigationPagePtr storyPage);
    void OpenStory(const Guid& uuid, UserStorySwipeDirection direction, const AppNavigationPagePtr& storyPage);
    static void ShowLoadMoreFailure(std::exception_ptr error);

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<FeedCardsBucket::Factory> feedBucketFactory_;
    std::shared_ptr<FeedCardsRepository> feedCardsRepo_;
    std::shared_ptr<AppRestrictedContentController> restricted_;
    std::shared_ptr<FeedCardsBucket> bucket_;
    const AppNavigationPagePtr loadingPage_;
    SerialDisposable nextPageWait_;
};

}  // namespace korvan::app
