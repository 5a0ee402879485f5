/*
 * Turns clicks on a button into OpenUserDetailPage commands for the injected profile.
 */
#include "app/commands/OpenUserDetailPageButton.h"

#include "platform/ui/Widgets.h"

namespace korvan::app {

OpenUserDetailPageButton::OpenUserDetailPageButton(ui::Button* button) : button_(button) {}

void OpenUserDetailPageButton::Construct(di::InjectContext& context) {
    Setup(context.Resolve<AppCommands>(), context.TryResolve<UserProfileResponse>());
}

void OpenUserDetailPageButton::Setup(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<UserProfileResponse> profile) {
    appCommands_ = std::move(appCommands);
    profile_ = std::move(profile);
}

void OpenUserDetailPageButton::Start() {
    // A button given to the constructor wins over one found on this object; with neither, nothing
    // is subscribed.
    if (!button_) button_ = GetGameObject().GetComponent<ui::Button>();
    auto* button = dynamic_cast<ui::Button*>(button_.Get());
    if (!button) return;
    engine::AddTo(button->Clicks().Subscribe([this] {
        // Both members are read at the click, so a later Setup takes effect without subscribing
        // again.
        if (profile_ && appCommands_) appCommands_->OpenUserDetailPage.Execute(profile_);
    }), *this);
}

}  // namespace korvan::app
