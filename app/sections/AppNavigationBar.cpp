/*
 * Turns section commands into navigation changes and derives the bar's visibility from the page
 * stack. The section commands all end in Show, which changes AppNavigation; the bar's controller
 * watches the stack of that same object and recomputes IsActive when it changes. The two
 * controllers never call each other.
 */
#include "app/sections/AppNavigationBar.h"

namespace korvan::app {

AppSectionController::AppSectionController(std::shared_ptr<AppCommands> appCommands,
                                           std::shared_ptr<AppNavigation> navigation)
    : navigation_(std::move(navigation)) {
    AddTo(appCommands->SetHomeSection.Subscribe([this](const rx::Unit&) { Show(AppSections::Home); }), disposables_);
    // The search text and the user page's sub-section are for those pages, not for the section.
    AddTo(appCommands->SetSearchSection.Subscribe([this](const std::optional<std::string>&) { Show(AppSections::Search); }),
          disposables_);
    AddTo(appCommands->SetDownloadsSection.Subscribe([this](const rx::Unit&) { Show(AppSections::Downloads); }),
          disposables_);
    AddTo(appCommands->SetSettingsSection.Subscribe([this](const rx::Unit&) { Show(AppSections::Settings); }),
          disposables_);
    AddTo(appCommands->SetUserSection.Subscribe([this](const std::optional<UserPageSections>&) { Show(AppSections::User); }),
          disposables_);
}

// The stack is cleared first, so an observer of CurrentSection already finds it empty when it is
// told of the section.
void AppSectionController::Show(AppSections section) {
    navigation_->ClearStack();
    navigation_->CurrentSection.SetValueAndForceNotify(section);
}

AppNavigationBarController::AppNavigationBarController(std::shared_ptr<AppNavigation> navigation,
                                                       std::shared_ptr<AppNavigationBar> navBar)
    : navigation_(std::move(navigation)), navBar_(std::move(navBar)) {
    // Computed once up front, so the bar is right for the present stack without waiting for a
    // change.
    navBar_->IsActive.SetValue(ShouldShow(*navigation_));
    AddTo(navigation_->ObserveStackChanges().Subscribe([this](const rx::Unit&) {
        navBar_->IsActive.SetValue(ShouldShow(*navigation_));
    }),
          disposables_);
}

bool AppNavigationBarController::ShouldShow(const AppNavigation& navigation) {
    const auto top = navigation.TopPage();
    if (!top) return true;
    if (top->Page() == AppPages::Loading || top->NavMenuBehaviour() != NavigationMenuBehaviour::Show) return false;
    // HideAlways works from any depth: a Show page above a HideAlways page still leaves the bar
    // hidden. Other hiding behaviours count only on the top page.
    for (const auto& page : navigation.PageStack())
        if (page->NavMenuBehaviour() == NavigationMenuBehaviour::HideAlways) return false;
    return true;
}

}  // namespace korvan::app
