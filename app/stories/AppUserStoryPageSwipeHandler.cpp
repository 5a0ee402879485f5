/*
 * Answers whether a story can be swiped to a neighbour, and carries the swipe out. Each of the
 * three entry points finds the bucket of the origin's feed, filters its card ids by the
 * restricted-content setting and looks up the current story in what is left; a story not found
 * there has no neighbours. A swipe then opens the neighbour at once or, past the loaded end, puts
 * up a loading page and waits for the bucket to stop loading. The held bucket and the single wait
 * slot are shared by successive swipes, so a new wait replaces the one before it.
 */
#include "app/stories/AppUserStoryPageSwipeHandler.h"

#include <algorithm>
#include <string>

#include "app/l10n/LocalizationUtils.h"
#include "backend/controllers/ContentAlerts.h"
#include "backend/records/FeedResponse.h"
#include "backend/service/BackendUtility.h"
#include "core/actions/ActionHandlerManagers.h"
#include "platform/native/Native.h"

namespace korvan::app {

namespace {

std::optional<std::size_t> IndexOf(const std::vector<Guid>& cards, const Guid& uuid) {
    const auto found = std::find(cards.begin(), cards.end(), uuid);
    if (found == cards.end()) return std::nullopt;
    return static_cast<std::size_t>(found - cards.begin());
}

// The restricted-content gate counts as a story page too, so a swipe can leave a gated story. A
// null page, as on an empty stack, does not count.
bool IsStoryPage(const AppNavigationPagePtr& page) {
    return page && (page->Page() == AppPages::UserStory || page->Page() == AppPages::UserStoryRestrictedContentGate);
}

}  // namespace

// The loading entry is made once and reused. Stack entries are compared by identity, so removing
// it cannot take away a Loading entry that belongs to someone else.
AppUserStoryPageSwipeHandler::AppUserStoryPageSwipeHandler(
    std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> navigation,
    std::shared_ptr<FeedCardsBucket::Factory> feedBucketFactory, std::shared_ptr<FeedCardsRepository> feedCardsRepo,
    std::shared_ptr<AppRestrictedContentController> restrictedContentController)
    : appCommands_(std::move(appCommands)),
      navigation_(std::move(navigation)),
      feedBucketFactory_(std::move(feedBucketFactory)),
      feedCardsRepo_(std::move(feedCardsRepo)),
      restricted_(std::move(restrictedContentController)),
      loadingPage_(std::make_shared<AppNavigationPage>(AppPages::Loading, NavigationMenuBehaviour::Show)) {}

// The wait's callbacks hold a bare `this`, so the subscription has to end before the object is
// gone.
AppUserStoryPageSwipeHandler::~AppUserStoryPageSwipeHandler() { Dispose(); }

void AppUserStoryPageSwipeHandler::Dispose() { nextPageWait_.Dispose(); }

std::shared_ptr<FeedCardsBucket> AppUserStoryPageSwipeHandler::FindBucket(const Origin& origin) {
    const Guid feed = origin && origin->FeedUuid ? *origin->FeedUuid : Guid::Empty();
    // Without a feed the held bucket is returned as it is, which is null until some origin has
    // named a feed; the callers check for that.
    if (feed.IsEmpty()) return bucket_;
    if (bucket_ && !bucket_->IsDisposed() && bucket_->Uuid() == feed) return bucket_;
    // A non-empty feed id can only have come from the origin, so `origin` is not null here.
    bucket_ = feedBucketFactory_->Create(
        std::make_shared<FeedResponse>("", feed, origin->FeedType.value_or(FeedTypes::Unknown)));
    return bucket_;
}

std::vector<Guid> AppUserStoryPageSwipeHandler::VisibleCards(const FeedCardsBucketState& state) const {
    if (!state.Cards()) return {};
    std::vector<Guid> cards = *state.Cards();
    if (!restricted_->HasUserRestrictedContentHidden()) return cards;
    // A card the repository does not know is kept, since nothing says it is restricted. With ids
    // A, B, C and B restricted the result is A, C, so C has index 1 here and 2 in the full list;
    // indexes from the two lists must not be mixed.
    std::erase_if(cards, [this](const Guid& uuid) {
        std::shared_ptr<UserStoryCardResponse> card;
        return feedCardsRepo_->TryGet(uuid, card) && card->SpaceHasRestrictedContent;
    });
    return cards;
}

bool AppUserStoryPageSwipeHandler::CanPageSwipePrevious(const Origin& origin) {
    const auto bucket = FindBucket(origin);
    if (!bucket || !origin) return false;
    const auto index = IndexOf(VisibleCards(bucket->Status().Value()), origin->CardUuid());
    return index && *index > 0;
}

bool AppUserStoryPageSwipeHandler::CanPageSwipeNext(const Origin& origin) {
    const auto bucket = FindBucket(origin);
    if (!bucket || !origin) return false;
    const auto& state = bucket->Status().Value();
    const auto cards = VisibleCards(state);
    const auto index = IndexOf(cards, origin->CardUuid());
    if (!index) return false;
    // On the last loaded card the answer depends on the feed: with 10 cards and index 9, 10 < 10
    // is false, and a swipe is still possible unless the last page has been loaded.
    return *index + 1 < cards.size() || !state.LastPage();
}

void AppUserStoryPageSwipeHandler::HandlePageSwipe(UserStorySwipeDirection direction, const Origin& origin) {
    // Taken before anything is pushed, because this is the entry OpenStory later removes from the
    // stack.
    const auto storyPage = navigation_->TopPage();
    if (!origin || !origin->Response || !IsStoryPage(storyPage)) return;
    const auto bucket = FindBucket(origin);
    if (!bucket) return;
    const auto cards = VisibleCards(bucket->Status().Value());
    const auto index = IndexOf(cards, origin->CardUuid());
    if (!index) return;

    std::size_t next;
    switch (direction) {
        case UserStorySwipeDirection::Up:
            next = *index + 1;
            break;
        case UserStorySwipeDirection::Down:
            // The index is unsigned: 0 - 1 would wrap to a huge number, fail the range check below
            // and be treated as a swipe past the end.
            if (*index == 0) return;
            next = *index - 1;
            break;
        default:
            throw NotImplementedException("swipe direction " + std::to_string(static_cast<int>(direction)));
    }

    if (next < cards.size()) {
        OpenStory(cards[next], direction, storyPage);
        // With 30 visible cards, opening index 19 gives 29 >= 30 and asks for nothing, while
        // opening index 20 gives 30 >= 30 and asks for the next page. The count is of visible
        // cards, so hidden stories bring the request forward.
        if (next + kLookAhead >= cards.size()) bucket->LoadNextPage().Execute();
        return;
    }
    // Only an upward swipe gets this far, as the card below an index is inside the list.
    if (bucket->Status().Value().LastPage()) return;
    bucket->LoadNextPage().Execute();
    // Pushed before the wait subscribes, so that a callback that runs during the subscription
    // already finds the entry to remove.
    navigation_->AddToStackOrMoveToTop(loadingPage_);
    WaitForNextPage(bucket, origin->CardUuid(), direction, storyPage);
}

void AppUserStoryPageSwipeHandler::WaitForNextPage(std::shared_ptr<FeedCardsBucket> bucket, Guid current,
                                                   UserStorySwipeDirection direction, AppNavigationPagePtr storyPage) {
    // A disposed bucket completes its state without a value: the loading page goes all the same.
    nextPageWait_.Set(bucket->Status()
                          .Where([](const FeedCardsBucketState& state) { return !state.IsLoading(); })
                          .Take(1)
                          .Subscribe(
                              [this, current, direction, storyPage](const FeedCardsBucketState& state) {
                                  // Must come before OpenStory, which compares the top page with
                                  // the story page; a loading entry still on top would look like a
                                  // newly opened story, and the old one would be removed.
                                  navigation_->RemoveFromStack(loadingPage_);
                                  if (state.Error()) {
                                      ShowLoadMoreFailure(state.Error());
                                      return;
                                  }
                                  // The position is taken again in the list it indexes: with
                                  // restricted stories hidden the full list counts differently.
                                  const auto cards = VisibleCards(state);
                                  const auto index = IndexOf(cards, current);
                                  // If the new page brought no further visible card, nothing is
                                  // opened and the current story is on view again.
                                  if (index && *index + 1 < cards.size()) OpenStory(cards[*index + 1], direction, storyPage);
                              },
                              [this](std::exception_ptr) { navigation_->RemoveFromStack(loadingPage_); },
                              [this] { navigation_->RemoveFromStack(loadingPage_); }));
}

void AppUserStoryPageSwipeHandler::OpenStory(const Guid& uuid, UserStorySwipeDirection direction,
                                             const AppNavigationPagePtr& storyPage) {
    std::shared_ptr<UserStoryCardResponse> card;
    if (!feedCardsRepo_->TryGet(uuid, card)) return;
    appCommands_->OpenUserStory.Execute(
        UserStoryPageParams(FeedCardOrigin<UserStoryCardResponse>(card, FeedCardOrigins::Unknown), direction));
    // The old story is removed after the new one is opened, and only if the top has changed. When
    // the command opened nothing, the current story stays.
    if (navigation_->TopPage() != storyPage) navigation_->RemoveFromStack(storyPage);
}

void AppUserStoryPageSwipeHandler::ShowLoadMoreFailure(std::exception_ptr error) {
    const std::string stem = std::string("UserStory-SwipeLoadMoreFailed-") + FailureKindWord(error);
    native::Alert alert;
    auto statusCode = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(error);
    // The localization parameter has to live while the texts are looked up and end afterwards, so
    // it is disposed on the failing path as well as the normal one.
    try {
        alert.Title = LocalizationUtils::LocalizeTermForAlert(stem + "-Title");
        alert.Message = LocalizationUtils::LocalizeTermForAlert(stem + "-Body");
        alert.AddButton(native::AlertButtonRole::Positive,
                        LocalizationUtils::LocalizeTermForAlert("UserStory-SwipeLoadMoreFailed-Continue-Button"));
    } catch (...) {
        statusCode->Dispose();
        throw;
    }
    statusCode->Dispose();
    native::Native::Alerts().Show(std::move(alert));
}

}  // namespace korvan::app
