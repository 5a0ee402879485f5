#pragma once
// The loading page: the app's blocking overlay. A flow that makes the user wait pushes its own
// Loading entry onto the page stack and removes exactly that entry when done; the overlay shows
// while any Loading entry is anywhere on the stack, and back does nothing meanwhile. A pincode
// page on top of a Loading entry is usable: the overlay steps aside for it.
//
// The overlay is a permanent object of each scene that shows pages, with a container of its own
// (a GameObjectContext whose LoadingPageInstaller binds the view, the entry and the controller).
// Main thread.

#include <memory>

#include "app/navigation/AppBackCommand.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"
#include "platform/di/InjectContext.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class LoadingPageController final : public di::IInitializable, public IDisposable {
public:
    using Inject = di::Inject<AppNavigation, AppBackCommandStack>;
    LoadingPageController(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<AppBackCommandStack> backCommands);

    // The overlay's state.
    rx::ReactiveProperty<bool> IsLoading{false};

    void Initialize() override;
    void Dispose() override;

    // Some entry is Loading and the top is no pincode page.
    static bool ComputeLoading(const AppNavigation& navigation);

private:
    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<AppBackCommandStack> backCommands_;
    AppBackCommandPtr backCommand_;
    CompositeDisposable disposables_;
};

// Shows at once when loading starts; hides 6 frames after it ends, unless it starts again
// meanwhile, so that short gaps between two waits do not flicker.
class LoadingPageView final : public engine::Component, public di::IInjectable {
public:
    static constexpr int kHideDelayFrames = 6;

    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<LoadingPageController> controller) { controller_ = std::move(controller); }
    // Canvas enabled and blocking rays.
    bool Shown() const { return shown_; }

protected:
    void Start() override;

private:
    void SetShown(bool shown);

    std::shared_ptr<LoadingPageController> controller_;
    DisposablePtr pendingHide_;
    bool shown_ = false;
};

// The installer component of the overlay's own container.
class LoadingPageInstaller final : public engine::Component, public di::IInstaller {
public:
    LoadingPageInstaller(LoadingPageView* view, AppNavigationPagePtr navigationPage);
    void InstallBindings() override;

private:
    engine::Ref<engine::Component> view_;
    AppNavigationPagePtr navigationPage_;
};

}  // namespace korvan::app
