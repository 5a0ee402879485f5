/*
 * Turns changes of the page stack into one flag, and that flag into a canvas that covers the
 * scene. The controller recomputes the flag on each stack change and keeps its back step
 * registered while it is true. The view follows the flag, hiding through a delayed step that it
 * can still cancel. It needs its controller before Start runs, otherwise it stays hidden.
 */
#include "app/loading/LoadingPage.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "platform/ui/Canvas.h"

namespace korvan::app {

LoadingPageController::LoadingPageController(std::shared_ptr<AppNavigation> navigation,
                                             std::shared_ptr<AppBackCommandStack> backCommands)
    : navigation_(std::move(navigation)), backCommands_(std::move(backCommands)) {}

bool LoadingPageController::ComputeLoading(const AppNavigation& navigation) {
    bool any = false;
    for (const auto& page : navigation.PageStack())
        if (page->Page() == AppPages::Loading) any = true;
    if (!any) return false;
    // Only the top entry can suspend the overlay: SpacePincode above a Loading entry gives false,
    // Loading above SpacePincode gives true.
    const auto top = navigation.TopPage();
    return !top || (top->Page() != AppPages::SpacePincode && top->Page() != AppPages::NetworkHostedEventPincode);
}

void LoadingPageController::Initialize() {
    // Back is swallowed while the overlay shows.
    backCommand_ = std::make_shared<AppBackCommand>([] { return true; });
    auto apply = [this](bool loading) {
        IsLoading.SetValue(loading);
        if (loading)
            backCommands_->AddOrMoveToTop(backCommand_);
        else
            backCommands_->Remove(backCommand_);
    };
    // Takes in a Loading entry that is already on the stack. DistinctUntilChanged does not see
    // this value, so the first change may apply the same one again; AddOrMoveToTop then still
    // keeps a single step.
    apply(ComputeLoading(*navigation_));
    AddTo(navigation_->ObserveStackChanges()
              .Select([this](const rx::Unit&) { return ComputeLoading(*navigation_); })
              .DistinctUntilChanged()
              .Subscribe(apply),
          disposables_);
}

void LoadingPageController::Dispose() {
    // The subscription ends first, so no later stack change can put the back step on again. The
    // step is null if Initialize never ran.
    disposables_.Dispose();
    if (backCommand_) {
        backCommands_->Remove(backCommand_);
        backCommand_->Dispose();
    }
}

void LoadingPageView::Construct(di::InjectContext& context) { Setup(context.Resolve<LoadingPageController>()); }

void LoadingPageView::SetShown(bool shown) {
    shown_ = shown;
    auto& object = GetGameObject();
    if (auto canvas = object.GetComponent<ui::Canvas>()) canvas->SetEnabled(shown);
    auto group = object.GetComponent<ui::CanvasGroup>();
    if (!group) group = object.AddComponent<ui::CanvasGroup>();
    group->SetBlocksRaycasts(shown);
}

void LoadingPageView::Start() {
    SetShown(false);
    if (!controller_) return;
    engine::AddTo(controller_->IsLoading.Subscribe([this](const bool& loading) {
        // Each new value cancels a waiting hide. If loading ends at frame 10 and starts again at
        // frame 13, the hide due around frame 16 never runs.
        if (pendingHide_) {
            pendingHide_->Dispose();
            pendingHide_ = nullptr;
        }
        if (loading) {
            SetShown(true);
        } else if (shown_) {
            pendingHide_ = rx::DelayFrame(kHideDelayFrames).Subscribe([this](const rx::Unit&) { SetShown(false); });
        }
    }),
                  *this);
    // The waiting hide captures this view, so it must not outlive the component.
    engine::AddTo(Disposable::Create([this] {
        if (pendingHide_) pendingHide_->Dispose();
    }),
                  *this);
}

LoadingPageInstaller::LoadingPageInstaller(LoadingPageView* view, AppNavigationPagePtr navigationPage)
    : view_(view), navigationPage_(std::move(navigationPage)) {}

void LoadingPageInstaller::InstallBindings() {
    auto& container = Container();
    // The empty owner makes a pointer that never deletes the view: the container only borrows the
    // component.
    if (auto* view = dynamic_cast<LoadingPageView*>(view_.Get()))
        container.Bind<LoadingPageView>().FromInstance(std::shared_ptr<LoadingPageView>(std::shared_ptr<void>(), view));
    container.Bind<AppNavigationPage>().FromInstance(navigationPage_);
    container.Bind<LoadingPageController>().AsSingle().NonLazy();
}

}  // namespace korvan::app
