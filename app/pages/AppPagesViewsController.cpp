/*
 * Makes a view for an entry on the page stack and stretches it over the scene's page canvas.
 * Initialize handles the entries already present, then subscribes to additions; both go through
 * OnPageAddedToNavigationStack, CreateView and Place. CreateView checks that a payload has the
 * type its page kind expects before it calls the kind's factory. Feed kinds go through
 * CustomFeedPageFactory, which may fill in templates for the feed's type. A null view is an
 * accepted outcome along this path and places nothing.
 */
#include "app/pages/AppPagesViewsController.h"

#include <string>

#include "backend/seams/LoginContracts.h"
#include "backend/seams/PageParams.h"
#include "backend/records/ICompanyInfo.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/StoryCardResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {

// The arguments are taken by value, so filling in templates does not change the caller's copy.
engine::Ref<engine::GameObject> CustomFeedPageFactory::Create(FeedPageFactoryArgs args) const {
    if (args.Page && args.Page->Page() == AppPages::Feed && args.Page->Payload() && settings_) {
        const FeedTypes type = args.Page->Payload()->Type();
        for (const auto& custom : settings_->CustomFeeds)
            if (custom.FeedType == type) {
                // The loop goes on after a match: with custom feeds of types A, B, A and a feed of
                // type A, both fields end up from the third entry, even where that one is empty.
                args.BucketTemplate = custom.BucketTemplate;
                args.CardTemplates = custom.CardTemplates;
            }
    }
    return default_ ? default_(args) : nullptr;
}

AppPagesViewsController::AppPagesViewsController(std::shared_ptr<AppPagesCanvas> mainCanvas,
                                                 std::shared_ptr<AppNavigation> navigation,
                                                 std::shared_ptr<AppPageFactories> factories)
    : mainCanvas_(std::move(mainCanvas)), navigation_(std::move(navigation)), factories_(std::move(factories)) {}

void AppPagesViewsController::Initialize() {
    // `auto` makes a copy here, so the loop keeps its footing if making a view changes the stack.
    const auto existing = navigation_->PageStack().Items();
    for (size_t i = 0; i < existing.size(); ++i) OnPageAddedToNavigationStack(static_cast<int>(i), existing[i]);
    // The handler holds a bare `this`, so Dispose must end the subscription before the controller
    // goes away.
    disposables_.Add(navigation_->PageStack().ObserveAdd().Subscribe(
        [this](const rx::CollectionAddEvent<AppNavigationPagePtr>& added) {
            OnPageAddedToNavigationStack(added.Index, added.Value);
        }));
}

void AppPagesViewsController::Dispose() { disposables_.Dispose(); }

namespace {

// The entry is the typed entry of its page's payload.
template <class T>
bool Is(const AppNavigationPagePtr& entry) {
    return AsTyped<T>(entry) != nullptr;
}

void Warn(const AppNavigationPagePtr& entry) { Log::Warning("Failed to process page {}", ToString(entry->Page())); }

}  // namespace

engine::Ref<engine::GameObject> AppPagesViewsController::CreateView(const AppNavigationPagePtr& entry) {
    // A kind without a factory gives null and no log line; the warning is for wrong payloads and
    // unknown kinds.
    auto create = [&]() -> engine::Ref<engine::GameObject> {
        auto it = factories_->Pages.find(entry->Page());
        return it == factories_->Pages.end() || !it->second ? nullptr : it->second(entry);
    };
    // The payload check is evaluated at the call, before any factory runs. A Story entry pushed
    // without its card origin, for example, arrives as false, is logged and never reaches the
    // Story template, whose installers count on the typed entry.
    auto typed = [&](bool isTyped) -> engine::Ref<engine::GameObject> {
        if (isTyped) return create();
        Warn(entry);
        return nullptr;
    };
    switch (entry->Page()) {
        case AppPages::Detail: return typed(Is<FeedCardOrigin<SpaceCardResponse>>(entry));
        case AppPages::CodeSearch: return typed(Is<std::string>(entry));
        case AppPages::Company: return typed(Is<std::shared_ptr<ICompanyInfo>>(entry));
        case AppPages::MySpaceDetail: return typed(Is<FeedCardOrigin<MySpaceCardResponse>>(entry));
        case AppPages::DeepLinkedSpaceDetail: return typed(Is<DeepLinkedSpaceParams>(entry));
        case AppPages::Story: return typed(Is<FeedCardOrigin<StoryCardResponse>>(entry));
        case AppPages::UserStory: return typed(Is<UserStoryPageParams>(entry));
        case AppPages::WebView: return typed(Is<WebViewPageParams>(entry));
        case AppPages::UpdateProfile: return typed(Is<UpdateProfilePageParams>(entry));
        case AppPages::UserDetail: return typed(Is<std::shared_ptr<UserProfileResponse>>(entry));
        case AppPages::NotificationsPermission: return typed(Is<NotificationsPermissionPageParams>(entry));
        case AppPages::SpaceRestrictedContentGate: return typed(Is<SpaceRestrictedContentGatePageParams>(entry));
        case AppPages::UserStoryRestrictedContentGate: return typed(Is<UserStoryRestrictedContentGatePageParams>(entry));
        case AppPages::SpacePincode: return typed(Is<SpacePincodePageParams>(entry));
        case AppPages::NetworkHostedEventPincode: return typed(Is<NetworkHostedEventPincodePageParams>(entry));
        case AppPages::Login:
            // A plain login entry (the account-activation link's) has its view elsewhere.
            return Is<LoginPageParams>(entry) ? create() : nullptr;
        // These kinds need no payload, so the entry is passed on without a type check.
        case AppPages::QRCameraPermission:
        case AppPages::QRScan:
        case AppPages::MySpaces:
        case AppPages::NotificationsSettings: return create();
        case AppPages::Category:
        case AppPages::Feed: {
            auto feed = AsTyped<std::shared_ptr<IFeedResponse>>(entry);
            if (!feed) {
                Warn(entry);
                return nullptr;
            }
            // The templates start out empty; Create fills them only for a Feed entry whose type
            // has custom ones.
            return factories_->Feed ? factories_->Feed->Create(FeedPageFactoryArgs{feed, nullptr, {}}) : nullptr;
        }
        default: break;
    }
    // The ranges include both ends: 110 returns quietly, while an unhandled 111 falls through to
    // the warning. A new kind with its own view elsewhere has to be added here or each push of it
    // is logged.
    const auto value = static_cast<int32_t>(entry->Page());
    // The debug page, the loading overlay and the pages of the viewer, editor and heatmaps scenes
    // have views of their own.
    if (entry->Page() == AppPages::Debug || entry->Page() == AppPages::Loading || (value >= 100 && value <= 110) ||
        (value >= 200 && value <= 203) || value == 300 || value == 301)
        return nullptr;
    Warn(entry);
    return nullptr;
}

// The index is not needed: drawing order comes from the sorting order that AppPageCanvas sets on
// the view itself.
void AppPagesViewsController::OnPageAddedToNavigationStack(int index, const AppNavigationPagePtr& entry) {
    if (!entry) return;
    Place(CreateView(entry));
}

void AppPagesViewsController::Place(const engine::Ref<engine::GameObject>& view) {
    if (!view) return;
    auto rect = view->GetComponent<ui::RectTransform>();
    auto* canvas = mainCanvas_ ? dynamic_cast<ui::RectTransform*>(mainCanvas_->Rect.Get()) : nullptr;
    // Without a RectTransform on both sides the view stays where it was instantiated.
    if (!rect || !canvas) return;
    rect->SetParent(*canvas, false);
    // Offsets are measured from the anchors. With anchors at (0,0) and (1,1) and zero offsets, the
    // view's corners lie on the canvas's corners: under an 800 by 600 canvas it is 800 by 600, and
    // it follows later size changes.
    rect->SetAnchorMin(Vector2(0, 0));
    rect->SetAnchorMax(Vector2(1, 1));
    rect->SetOffsetMin(Vector2(0, 0));
    rect->SetOffsetMax(Vector2(0, 0));
}

}  // namespace korvan::app
