#pragma once
// The app shell's hub of commands, as far as the backend client uses it: the feed refresh and the
// commands of the content controllers and options menus (likes, bookmarks, subscriptions, reports,
// blocks, story deletion, the options sheets and what their items start). The app shell owns the
// one instance (its full hub derives from this) and executes RefreshFeeds at start-up, on pull to
// refresh and when the language or the login changes; the backend's repositories and categories
// reload on each execution. A command executed before anyone subscribed reaches nobody. Main
// thread.

#include <memory>

#include "backend/records/CompanyPageResponse.h"
#include "backend/records/ICompanyInfo.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/UserDetailPageResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/seams/LoginContracts.h"
#include "backend/seams/PageParams.h"
#include "core/reactive/ObservableAsyncReactiveCommand.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Unit.h"

namespace korvan {

class AppCommands {
public:
    using SpaceCardPtr = std::shared_ptr<SpaceCardResponse>;
    using UserProfilePtr = std::shared_ptr<UserProfileResponse>;
    using UserDetailPtr = std::shared_ptr<UserDetailPageResponse>;
    using UserStoryCardPtr = std::shared_ptr<UserStoryCardResponse>;
    using CompanyInfoPtr = std::shared_ptr<ICompanyInfo>;

    virtual ~AppCommands() = default;

    const std::shared_ptr<ObservableAsyncReactiveCommand<rx::Unit>> RefreshFeeds =
        std::make_shared<ObservableAsyncReactiveCommand<rx::Unit>>();

    // RefreshFeeds as a stream of one value per execution.
    rx::Observable<rx::Unit> ObserveRefreshFeeds() const { return rx::Observable<rx::Unit>(RefreshFeeds); }

    // ---- Pages and viewer flows
    const rx::ReactiveCommand<app::FeedCardOrigin<SpaceCardResponse>> OpenSpaceDetail;
    const rx::ReactiveCommand<app::LoginPageParams> OpenLogin;
    const rx::ReactiveCommand<app::StartViewerParams> StartAREditor;
    const rx::ReactiveCommand<app::StartViewerParams> StartARHeatmaps;

    // ---- Spaces
    const rx::ReactiveCommand<SpaceCardPtr> AddSpaceBookmark;
    const rx::ReactiveCommand<SpaceCardPtr> RemoveSpaceBookmark;
    const rx::ReactiveCommand<SpaceCardPtr> AddSpaceLike;
    const rx::ReactiveCommand<SpaceCardPtr> RemoveSpaceLike;
    const std::shared_ptr<ObservableAsyncReactiveCommand<SpaceCardPtr>> FlagSpace =
        std::make_shared<ObservableAsyncReactiveCommand<SpaceCardPtr>>();
    const rx::ReactiveCommand<SpaceCardPtr> DownloadSpace;
    const rx::ReactiveCommand<SpaceCardPtr> OpenSpaceOptions;
    const rx::ReactiveCommand<SpaceCardPtr> OpenDownloadedSpaceOptions;
    const rx::ReactiveCommand<SpaceCardPtr> ShareSpace;
    const rx::ReactiveCommand<SpaceCardPtr> BlockSpace;

    // ---- Users
    const rx::ReactiveCommand<UserProfilePtr> ShareUser;
    const std::shared_ptr<ObservableAsyncReactiveCommand<UserProfilePtr>> FlagUser =
        std::make_shared<ObservableAsyncReactiveCommand<UserProfilePtr>>();
    const rx::ReactiveCommand<UserProfilePtr> BlockUser;
    const rx::ReactiveCommand<UserDetailPtr> SubscribeToUser;
    const rx::ReactiveCommand<UserDetailPtr> UnsubscribeFromUser;
    const rx::ReactiveCommand<UserDetailPtr> OpenUserOptions;

    // ---- User stories
    const rx::ReactiveCommand<UserStoryCardPtr> AddUserStoryLike;
    const rx::ReactiveCommand<UserStoryCardPtr> RemoveUserStoryLike;
    const rx::ReactiveCommand<UserStoryCardPtr> OpenUserStoryOptions;
    const rx::ReactiveCommand<UserStoryCardPtr> OpenMyUserStoryOptions;
    const std::shared_ptr<ObservableAsyncReactiveCommand<UserStoryCardPtr>> FlagUserStory =
        std::make_shared<ObservableAsyncReactiveCommand<UserStoryCardPtr>>();
    const rx::ReactiveCommand<UserStoryCardPtr> DeleteUserStory;
    const rx::ReactiveCommand<UserStoryCardPtr> ShareUserStory;
    const rx::ReactiveCommand<UserStoryCardPtr> OpenUserStorySpace;
    const rx::ReactiveCommand<UserStoryCardPtr> BlockUserStory;

    // ---- Companies
    const rx::ReactiveCommand<CompanyInfoPtr> SubscribeToCompany;
    const rx::ReactiveCommand<CompanyInfoPtr> UnsubscribeFromCompany;
    const rx::ReactiveCommand<CompanyInfoPtr> OpenCompanyOptions;
    const std::shared_ptr<ObservableAsyncReactiveCommand<CompanyInfoPtr>> FlagCompany =
        std::make_shared<ObservableAsyncReactiveCommand<CompanyInfoPtr>>();
    const rx::ReactiveCommand<CompanyInfoPtr> BlockCompany;
    const rx::ReactiveCommand<std::shared_ptr<CompanyPageResponse>> ShareCompany;
};

}  // namespace korvan
