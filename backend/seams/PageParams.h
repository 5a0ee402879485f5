#pragma once
// The records that app commands carry and page entries hold as payloads. They belong to the pages
// and flows that read them (browsing pages, viewer networking, sharing, deep links, the web view);
// the app shell only carries them, so each holds what its owner reads and no more.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/seams/AppPages.h"
#include "backend/records/FeedTypes.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/SpaceNotebookResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "platform/engine/Guid.h"
#include "platform/rx/Observable.h"

namespace korvan::di {
class DiContainer;
}

namespace korvan::app {

// Where a card was found.
enum class FeedCardOrigins : int32_t {
    Unknown = 0,
    Feed = 1,
    FreeSearch = 2,
    CodeSearch = 3,
    QrSearch = 4,
    DeepLink = 5,
    MySpaces = 6,
    Downloads = 7,
    DetailPage = 8,
    CompanyPage = 9,
    UserStory = 10,
    CameraShare = 11,
    Home = 12,
};

// A card together with where it was found. Two origins are equal when their card uuids, origin
// kinds, feed types and feed uuids (value and presence) are.
template <class T>
struct FeedCardOrigin {
    std::shared_ptr<T> Response;  // may be missing
    FeedCardOrigins OriginType = FeedCardOrigins::Unknown;
    std::optional<FeedTypes> FeedType;
    std::optional<Guid> FeedUuid;

    FeedCardOrigin() = default;
    explicit FeedCardOrigin(std::shared_ptr<T> response, FeedCardOrigins originType = FeedCardOrigins::Unknown,
                            std::optional<FeedTypes> feedType = std::nullopt, std::optional<Guid> feedUuid = std::nullopt)
        : Response(std::move(response)), OriginType(originType), FeedType(feedType), FeedUuid(feedUuid) {}

    Guid CardUuid() const { return Response ? Response->Uuid() : Guid::Empty(); }
    friend bool operator==(const FeedCardOrigin& a, const FeedCardOrigin& b) {
        return a.CardUuid() == b.CardUuid() && a.OriginType == b.OriginType && a.FeedType == b.FeedType &&
               a.FeedUuid == b.FeedUuid;
    }
    std::string ToString() const { return "FeedCardOrigin(" + CardUuid().ToString() + ")"; }
};

// Sub-sections of the user page.
enum class UserPageSections : int32_t {
    MySpaces = 0,
    Bookmarks = 1,
    Likes = 2,
    History = 3,
    Subscriptions = 4,
    Company = 5,
    Account = 6,
    MyUserStories = 7,
};

enum class UserStorySwipeDirection : int32_t { None = 0, Up = 1, Down = 2 };

// The user-story page's parameters: the story's card origin and how the page was reached.
struct UserStoryPageParams {
    std::optional<FeedCardOrigin<UserStoryCardResponse>> Origin;  // may be missing
    UserStorySwipeDirection SwipeDirection = UserStorySwipeDirection::None;

    UserStoryPageParams() = default;
    explicit UserStoryPageParams(FeedCardOrigin<UserStoryCardResponse> origin,
                                 UserStorySwipeDirection swipeDirection = UserStorySwipeDirection::None)
        : Origin(std::move(origin)), SwipeDirection(swipeDirection) {}
    std::shared_ptr<UserStoryCardResponse> Card() const { return Origin ? Origin->Response : nullptr; }
};

// The gate in front of a restricted space. Its page removes its own entry when the gate is passed
// and then calls OnGatePassed if it is set.
struct SpaceRestrictedContentGatePageParams {
    std::shared_ptr<SpaceCardResponse> SpaceCard;
    std::function<void()> OnGatePassed;
};

// The gate in front of a story made in a restricted space; its page opens the story when passed.
struct UserStoryRestrictedContentGatePageParams {
    app::UserStoryPageParams UserStoryPageParams;
};

// The pincode page of a protected space: the pincode entered last time, and who receives the new
// one (completed after it, failed with a cancellation when the page leaves otherwise).
struct SpacePincodePageParams {
    std::string CachedPincode;
    rx::ObserverPtr<std::string> Observer;
};

// The host pincode page of a hosted networking event.
struct NetworkHostedEventPincodePageParams {
    std::string CachedPincode;
    rx::ObserverPtr<std::string> Observer;
};

// The notification permission page's parameters; the shell reads none of them.
struct NotificationsPermissionPageParams {
    std::function<void(bool granted)> OnResult;
};

// A web page shown inside the app.
struct WebViewPageParams {
    std::string Uri;
    std::string Identifier;
    std::string Title;
    bool BackNavigationEnabled = true;
    bool CloseButtonEnabled = false;
    bool ImmersiveMode = true;

    WebViewPageParams() = default;
    WebViewPageParams(std::string identifier, std::string uri) : Uri(std::move(uri)), Identifier(std::move(identifier)) {}
    std::string ToString() const { return "WebViewPageParams(" + Identifier + ", " + Uri + ")"; }
};

// The request to open a space in the viewer, the AR editor or the AR heatmaps.
struct StartViewerParams {
    using ExtraSceneBindingsDelegate = std::function<void(di::DiContainer&)>;
    enum class DownloadedSpaceBehaviours : int32_t { Default = 0, Allow = 1, DontAllow = 2, AllowButDisableUserInput = 3 };

    std::shared_ptr<SpaceCardResponse> SpaceCard;
    ExtraSceneBindingsDelegate ExtraSceneBindings;  // may be empty
    DownloadedSpaceBehaviours DownloadedSpaceBehaviour = DownloadedSpaceBehaviours::Default;

    StartViewerParams() = default;
    // A card converts to a request with no extra bindings and the default behaviour.
    StartViewerParams(std::shared_ptr<SpaceCardResponse> spaceCard)  // NOLINT(google-explicit-constructor)
        : SpaceCard(std::move(spaceCard)) {}
};

// The payload of the deep-linked space detail page: the link's card and where it came from.
struct DeepLinkedSpaceParams {
    FeedCardOrigin<SpaceCardResponse> Origin;

    friend bool operator==(const DeepLinkedSpaceParams&, const DeepLinkedSpaceParams&) = default;
    std::string ToString() const { return Origin.ToString(); }
};

// An invitation to a networking group of a space.
struct ShareNetworkGroupParams {
    std::shared_ptr<SpaceCardResponse> SpaceCard;
    std::string GroupName;
    std::string FilePath;  // an image of the invitation's QR code; may name a missing file
};

// A link to a notebook of space notes.
struct ShareSpaceNotebookParams {
    std::shared_ptr<SpaceCardResponse> SpaceCard;
    std::shared_ptr<SpaceNotebookResponse> SpaceNotebook;
};

}  // namespace korvan::app
