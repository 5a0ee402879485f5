#pragma once
// A wait shown on the page stack: Show puts this curtain's own Loading entry on top (moving it
// there when it is already on the stack), Hide removes it. The loading overlay shows while any
// Loading entry is on the stack. Main thread.

#include <memory>

#include "app/l10n/AppLanguagesController.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"

namespace korvan::app {

class PageStackLoadingCurtain final : public ILanguageSwitchCurtain {
public:
    using Inject = di::Inject<AppNavigation>;
    explicit PageStackLoadingCurtain(std::shared_ptr<AppNavigation> navigation) : navigation_(std::move(navigation)) {}

    void Show() override { navigation_->AddToStackOrMoveToTop(entry_); }
    void Hide() override { navigation_->RemoveFromStack(entry_); }
    const AppNavigationPagePtr& Entry() const { return entry_; }

private:
    std::shared_ptr<AppNavigation> navigation_;
    AppNavigationPagePtr entry_ = std::make_shared<AppNavigationPage>(AppPages::Loading, NavigationMenuBehaviour::Show);
};

}  // namespace korvan::app
