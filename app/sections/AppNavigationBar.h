#pragma once
// The five sections of the app's main screen and the bottom navigation bar that chooses them.
//
// AppNavigationBar is the bar's shared model (visibility and height, so that page content keeps
// clear of it); AppNavigationBarController derives the visibility from the page stack;
// AppSectionController carries out the section commands. All three are project-level, single and
// eager, and live for the whole run; main thread.

#include <memory>

#include "app/commands/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "app/utils/ReactiveHelpers.h"
#include "platform/di/Inject.h"
#include "platform/engine/Math.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class AppNavigationBar {
public:
    // True while the bar must be shown.
    rx::ReactiveProperty<bool> IsActive{false};
    // The bar's current height in canvas units, written by the bar's view.
    rx::ReactiveProperty<float> Height{0.0f};
};

// The look of the bar's section buttons and their refresh animation.
struct AppNavigationSettings {
    Color SectionButtonActiveColor{0.16f, 0.45f, 0.95f, 1.0f};
    Color SectionButtonInactiveColor{0.55f, 0.57f, 0.62f, 1.0f};
    // The fill grows from this share of its size to its full size...
    float SectionButtonFillTweenScaleStart = 0.5f;
    TweenSettings SectionButtonFillTween{0.0f, 0.35f, tween::Ease::OutQuad};
    // ...while it fades from this alpha to none.
    float SectionButtonFadeTweenStart = 0.5f;
    TweenSettings SectionButtonFadeTween{0.0f, 0.35f, tween::Ease::OutQuad};
};

// Each section command first closes every page, then makes its section current with a forced
// notification, so that observers hear it even when the section stays the same.
class AppSectionController final : public IDisposable {
public:
    using Inject = di::Inject<AppCommands, AppNavigation>;
    AppSectionController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> navigation);
    void Dispose() override { disposables_.Dispose(); }

private:
    void Show(AppSections section);

    std::shared_ptr<AppNavigation> navigation_;
    CompositeDisposable disposables_;
};

// The bar shows on an empty stack; it hides under a Loading entry on top, under a top page whose
// behaviour is not Show, and while any entry anywhere says HideAlways.
class AppNavigationBarController final : public IDisposable {
public:
    using Inject = di::Inject<AppNavigation, AppNavigationBar>;
    AppNavigationBarController(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<AppNavigationBar> navBar);
    void Dispose() override { disposables_.Dispose(); }

    static bool ShouldShow(const AppNavigation& navigation);

private:
    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<AppNavigationBar> navBar_;
    CompositeDisposable disposables_;
};

}  // namespace korvan::app
