/*
 * Turns a feed and a page number into an observable page of cards, with the feed's type choosing
 * the backend call. Calls for the signed-in user's own feeds pass just the page number, while the
 * others also pass the feed's id. A null feed or an unhandled type is reported as an error of the
 * returned observable, not thrown from the call.
 */
#include "backend/buckets/DefaultFeedBucketPageLoader.h"

#include <stdexcept>

#include "platform/rx/Creation.h"

namespace korvan {
namespace {

using Page = std::shared_ptr<LoadFeedCardsPageResponse>;

// Builds a new page on each call, so callers do not share one mutable object. IsLastPage marks
// that no further page follows.
rx::Observable<Page> EmptyLastPage() {
    auto page = std::make_shared<LoadFeedCardsPageResponse>();
    page->TotalCards = 0;
    page->IsLastPage = true;
    return rx::Return(page);
}

}  // namespace

DefaultFeedBucketPageLoader::DefaultFeedBucketPageLoader(std::shared_ptr<IAppBackendService> backend,
                                                         std::shared_ptr<AppBackendUserModel> userModel)
    : backend_(std::move(backend)), userModel_(std::move(userModel)) {}

rx::Observable<Page> DefaultFeedBucketPageLoader::LoadPage(const std::shared_ptr<IFeedResponse>& response, int page) {
    if (!response) return rx::Throw<Page>(std::invalid_argument("LoadPage: the feed cannot be null"));
    // Read once per call: signing in later does not change an observable already returned, so the
    // page must be asked for again.
    const bool loggedIn = userModel_->IsLoggedIn.Value();
    // The personal feeds have nothing to show without a user.
    auto personal = [&](auto load) { return loggedIn ? load() : EmptyLastPage(); };
    const Guid id = response->Uuid();
    switch (response->Type()) {
        case FeedTypes::History:
            return personal([&] { return backend_->LoadHistory(page); });
        case FeedTypes::Bookmarks:
            // The backend call sits in a lambda so that it is not made when signed out: page 2
            // then gives the empty last page, while signed in it calls LoadBookmarks(2).
            return personal([&] { return backend_->LoadBookmarks(page); });
        case FeedTypes::Category:
            return backend_->LoadCardsOfCategory(id, page);
        case FeedTypes::Company:
            return backend_->LoadCardsOfCompany(id, page);
        case FeedTypes::SubscribedCreators:
            return personal([&] { return backend_->LoadSubscribedCompanies(page); });
        case FeedTypes::MySpaces:
            return personal([&] { return backend_->LoadMySpaces(page); });
        case FeedTypes::Likes:
            return personal([&] { return backend_->LoadUserLikes(page); });
        case FeedTypes::Subscriptions:
            return personal([&] { return backend_->LoadSubscriptions(page); });
        case FeedTypes::MyUserStories:
            return personal([&] { return backend_->LoadMyUserStories(page); });
        case FeedTypes::SpaceUserStories:
            return backend_->LoadSpaceUserStories(id, page);
        case FeedTypes::UserSubscribedCreators:
            // Takes the user from the feed's id, unlike SubscribedCreators, so it needs no login
            // check here.
            return backend_->LoadUserSubscribedCreators(id, page);
        case FeedTypes::UserUserStories:
            return backend_->LoadUserUserStories(id, page);
        default:
            return rx::Throw<Page>(std::logic_error(ToString(response->Type())));
    }
}

}  // namespace korvan
