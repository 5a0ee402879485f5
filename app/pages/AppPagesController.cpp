/*
 * Turns the app's open commands into pages on the navigation stack. The constructor subscribes to
 * the commands, and the handlers push a page with its payload and menu behaviour, some only after
 * checking that payload. Space details and user stories with restricted content first pass a gate
 * check, which can put a gate page in their place or end the request with an analytics report. The
 * handlers capture the controller itself, so the subscriptions must end with it.
 */
#include "app/pages/AppPagesController.h"

namespace korvan::app {

using B = NavigationMenuBehaviour;

AppPagesController::AppPagesController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> navigation,
                                       std::shared_ptr<AppRestrictedContentController> restrictedContentController,
                                       std::shared_ptr<AppRestrictedContentAnalytics> restrictedContentAnalytics)
    : appCommands_(std::move(appCommands)),
      navigation_(std::move(navigation)),
      restricted_(std::move(restrictedContentController)),
      analytics_(std::move(restrictedContentAnalytics)) {
    auto& c = *appCommands_;
    disposables_.Add(c.OpenSpaceDetail.Subscribe([this](const FeedCardOrigin<SpaceCardResponse>& o) { OpenSpaceDetail(o); }));
    disposables_.Add(c.OpenMySpaceDetail.Subscribe([this](const FeedCardOrigin<MySpaceCardResponse>& o) { OpenMySpaceDetail(o); }));
    disposables_.Add(c.OpenDeepLinkedSpaceDetail.Subscribe([this](const DeepLinkedSpaceParams& p) {
        if (p.Origin.Response) Push(AppPages::DeepLinkedSpaceDetail, p, B::HideAlways);
    }));
    // A company without a uuid is dropped here, before any page is made.
    disposables_.Add(c.OpenSpaceCompany.Subscribe([this](const AppCommands::CompanyInfo& company) {
        if (company && !company->Uuid().IsEmpty()) Push(AppPages::Company, company, B::Show);
    }));
    disposables_.Add(c.OpenSpaceCodeSearch.Subscribe([this](const std::string& code) { Push(AppPages::CodeSearch, code, B::Show); }));
    // The conversion decides the page's type: Push deduces T from its argument, so this page
    // carries an IFeedResponse pointer, the same payload type as the Feed page.
    disposables_.Add(c.OpenCategory.Subscribe([this](const std::shared_ptr<CategoryResponse>& category) {
        Push(AppPages::Category, std::shared_ptr<IFeedResponse>(category), B::Show);
    }));
    disposables_.Add(c.OpenFeedPage.Subscribe([this](const std::shared_ptr<IFeedResponse>& feed) { Push(AppPages::Feed, feed, B::Show); }));
    disposables_.Add(c.OpenMySpaces.Subscribe([this] { OpenGenericPage(AppPages::MySpaces); }));
    disposables_.Add(c.OpenDebugPage.Subscribe([this] { OpenGenericPage(AppPages::Debug); }));
    disposables_.Add(c.OpenNotificationsSettings.Subscribe([this] { OpenGenericPage(AppPages::NotificationsSettings); }));
    disposables_.Add(c.OpenWebView.Subscribe([this](const WebViewPageParams& p) { Push(AppPages::WebView, p, B::Hide); }));
    disposables_.Add(c.OpenStory.Subscribe([this](const FeedCardOrigin<StoryCardResponse>& o) {
        if (o.Response) Push(AppPages::Story, o, B::Hide);
    }));
    disposables_.Add(c.OpenUserStory.Subscribe([this](const UserStoryPageParams& p) { OpenUserStory(p); }));
    // Login and the profile update leave the menu behaviour to the caller, who sets it in the
    // parameters.
    disposables_.Add(c.OpenLogin.Subscribe([this](const LoginPageParams& p) { Push(AppPages::Login, p, p.NavMenuBehaviour); }));
    disposables_.Add(c.OpenUpdateProfile.Subscribe(
        [this](const UpdateProfilePageParams& p) { Push(AppPages::UpdateProfile, p, p.NavMenuBehaviour); }));
    disposables_.Add(c.OpenUserDetailPage.Subscribe([this](const AppCommands::UserProfile& profile) {
        if (profile) Push(AppPages::UserDetail, profile, B::Show);
    }));
    disposables_.Add(c.OpenNotificationsPermission.Subscribe(
        [this](const NotificationsPermissionPageParams& p) { Push(AppPages::NotificationsPermission, p, B::Hide); }));
    disposables_.Add(c.OpenSpacePincode.Subscribe([this](const SpacePincodePageParams& p) { Push(AppPages::SpacePincode, p, B::Show); }));
    disposables_.Add(c.OpenNetworkHostedEventPincode.Subscribe([this](const NetworkHostedEventPincodePageParams& p) {
        Push(AppPages::NetworkHostedEventPincode, p, B::Show);
    }));
}

AppPagesController::~AppPagesController() { Dispose(); }

void AppPagesController::Dispose() { disposables_.Dispose(); }

// Makes a new page on each call, so repeated commands do not share an entry. T is deduced from the
// payload, and pages with different T are unrelated types: changing an argument's type at a call
// changes what a reader of the page must cast to.
template <class T>
void AppPagesController::Push(AppPages page, T payload, NavigationMenuBehaviour behaviour) {
    navigation_->AddToStack(std::make_shared<TypedAppNavigationPage<T>>(page, std::move(payload), behaviour));
}

// For pages without a payload; the entry is the plain base type.
void AppPagesController::OpenGenericPage(AppPages pageType) {
    navigation_->AddToStack(std::make_shared<AppNavigationPage>(pageType, B::Show));
}

// True means the caller may push its page now. False means the request has been dealt with here,
// by a report or by a gate page, and the caller must only return. The gate page receives `reopen`,
// which runs the whole open method again, so the gate is checked afresh and the detail page
// appears only if it is no longer due.
bool AppPagesController::PassesGate(const std::shared_ptr<SpaceCardResponse>& card, std::function<void()> reopen,
                                    bool mySpace) {
    if (!restricted_->ShouldShowRestrictedContentGate()) return true;
    // The hidden setting counts only once the gate is due. No page is pushed in this case, so the
    // report is the only trace of the request.
    if (restricted_->HasUserRestrictedContentHidden()) {
        if (mySpace)
            analytics_->Report_OpenMySpacePageBlocked();
        else
            analytics_->Report_OpenSpacePageBlocked();
        return false;
    }
    Push(AppPages::SpaceRestrictedContentGate, SpaceRestrictedContentGatePageParams{card, std::move(reopen)}, B::Show);
    return false;
}

void AppPagesController::OpenSpaceDetail(const FeedCardOrigin<SpaceCardResponse>& origin) {
    if (!origin.Response) return;
    // The flag is tested first because PassesGate has side effects: called for an unrestricted
    // card, it could push a gate or send a report. The lambda copies `origin`, since it may run
    // long after the caller's reference has ended.
    if (origin.Response->HasRestrictedContent && !PassesGate(origin.Response, [this, origin] { OpenSpaceDetail(origin); }, false))
        return;
    Push(AppPages::Detail, origin, B::Show);
}

void AppPagesController::OpenMySpaceDetail(const FeedCardOrigin<MySpaceCardResponse>& origin) {
    if (!origin.Response) return;
    // Same gate as for other spaces; `true` only selects the report for the user's own space.
    if (origin.Response->HasRestrictedContent &&
        !PassesGate(origin.Response, [this, origin] { OpenMySpaceDetail(origin); }, true))
        return;
    Push(AppPages::MySpaceDetail, origin, B::Show);
}

void AppPagesController::OpenUserStory(const UserStoryPageParams& params) {
    const auto card = params.Card();
    if (!card) return;
    // Does not use PassesGate, because this gate page carries the story's parameters instead of a
    // callback and the blocked case has its own report. For a restricted card with the gate due,
    // hidden content ends in the report, otherwise the gate page is pushed; in neither case is the
    // story itself pushed.
    if (card->SpaceHasRestrictedContent && restricted_->ShouldShowRestrictedContentGate()) {
        if (restricted_->HasUserRestrictedContentHidden()) {
            analytics_->Report_OpenUserStoryPageBlocked();
            return;
        }
        // Wraps the complete parameters, so the gate page holds what is needed to open the story.
        // It hides the menu just as the story page does.
        Push(AppPages::UserStoryRestrictedContentGate, UserStoryRestrictedContentGatePageParams{params}, B::Hide);
        return;
    }
    Push(AppPages::UserStory, params, B::Hide);
}

}  // namespace korvan::app
