#pragma once
// The app-wide hub through which pages, cards, buttons and controllers ask for app-level actions
// without knowing who carries them out: one reactive command per action and nothing else. Raisers
// execute a command with its argument; handlers made elsewhere subscribe and keep (and release)
// their own subscriptions. A command executed before anyone subscribed reaches nobody: nothing is
// queued. Subscribers run one after another inside the raiser's call, in subscription order.
//
// Extends the backend client's seam (which holds RefreshFeeds and the commands of the content
// controllers and menus) and is bound under both types. One
// project-level instance for the whole run; main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/seams/LoginContracts.h"
#include "backend/seams/PageParams.h"
#include "backend/records/CategoryResponse.h"
#include "backend/records/CompanyPageResponse.h"
#include "backend/records/ICompanyInfo.h"
#include "backend/records/IFeedResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/StoryCardResponse.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/seams/AppCommands.h"
#include "core/reactive/ObservableAsyncReactiveCommand.h"
#include "platform/di/Inject.h"
#include "platform/rx/ReactiveCommand.h"

namespace korvan::app {

class AppDebugConsole;

class AppCommands : public korvan::AppCommands {
public:
    template <class T = rx::Unit>
    using Command = rx::ReactiveCommand<T>;
    template <class T = rx::Unit>
    using AsyncCommand = std::shared_ptr<ObservableAsyncReactiveCommand<T>>;

    using SpaceCard = std::shared_ptr<SpaceCardResponse>;
    using UserProfile = std::shared_ptr<UserProfileResponse>;
    using UserDetail = std::shared_ptr<UserDetailPageResponse>;
    using UserStoryCard = std::shared_ptr<UserStoryCardResponse>;
    using CompanyInfo = std::shared_ptr<ICompanyInfo>;

    // OpenDebugPage executes only when the console was enabled now; that never changes later.
    using Inject = di::Inject<AppDebugConsole>;
    explicit AppCommands(const std::shared_ptr<AppDebugConsole>& debugConsole);

    // ---- Sections and navigation
    const Command<> SetHomeSection;
    // A given string becomes the search text.
    const Command<std::optional<std::string>> SetSearchSection;
    const Command<> SetDownloadsSection;
    const Command<> SetSettingsSection;
    const Command<std::optional<UserPageSections>> SetUserSection;
    // One back step.
    const AsyncCommand<> Back = std::make_shared<ObservableAsyncReactiveCommand<rx::Unit>>();

    // ---- Pages
    const Command<FeedCardOrigin<MySpaceCardResponse>> OpenMySpaceDetail;
    const Command<CompanyInfo> OpenSpaceCompany;
    const Command<DeepLinkedSpaceParams> OpenDeepLinkedSpaceDetail;
    const Command<std::string> OpenSpaceCodeSearch;
    const Command<> OpenQRSearch;
    const Command<std::shared_ptr<CategoryResponse>> OpenCategory;
    const Command<FeedCardOrigin<StoryCardResponse>> OpenStory;
    const Command<UserStoryPageParams> OpenUserStory;
    const Command<std::shared_ptr<IFeedResponse>> OpenFeedPage;
    const Command<> DeleteAccount;
    const Command<UpdateProfilePageParams> OpenUpdateProfile;
    const Command<> OpenNotificationsSettings;
    const Command<NotificationsPermissionPageParams> OpenNotificationsPermission;
    const Command<> OpenMySpaces;
    const Command<> OpenLegal;
    const Command<> OpenAppInfo;
    const Command<> OpenFeedback;
    const Command<> OpenRestrictedContentGuidelines;
    const Command<> OpenDebugPage;
    const Command<> OpenAppStore;
    const Command<WebViewPageParams> OpenWebView;
    const Command<SpacePincodePageParams> OpenSpacePincode;
    const Command<NetworkHostedEventPincodePageParams> OpenNetworkHostedEventPincode;

    // ---- Viewer flows
    const Command<StartViewerParams> StartViewer;

    // ---- Users
    const Command<UserProfile> OpenUserDetailPage;

    // ---- Sharing (the content commands and RefreshFeeds come from the seam)
    const Command<ShareNetworkGroupParams> ShareNetworkGroup;
    const Command<ShareSpaceNotebookParams> ShareSpaceNotebook;
    // The space and the picture's or video's file path.
    const Command<std::pair<SpaceCard, std::string>> ShareSpaceMedia;
    // The file path and the message.
    const Command<std::pair<std::string, std::string>> ShareUserStoryMedia;
    const Command<std::string> ShareText;
    // Told of the reload's success or failure; may be null.
    const Command<rx::ObserverPtr<rx::Unit>> RefreshUserProfile;
};

}  // namespace korvan::app
