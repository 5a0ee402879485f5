#pragma once
// The smallest raiser of an app command: a button whose container hands it a user's profile; each
// click opens that user's page, and nothing happens without a profile.

#include <memory>

#include "app/commands/AppCommands.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"

namespace korvan::ui {
class Button;
}

namespace korvan::app {

class OpenUserDetailPageButton final : public engine::Component, public di::IInjectable {
public:
    explicit OpenUserDetailPageButton(ui::Button* button = nullptr);
    // The commands, and the profile when the container has one.
    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<UserProfileResponse> profile);

protected:
    void Start() override;

private:
    engine::Ref<engine::Component> button_;
    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<UserProfileResponse> profile_;
};

}  // namespace korvan::app
