#pragma once
// The bottom of back handling and its sources. The back controller answers AppCommands.Back by
// walking the back-command stack, at whose bottom lies its own navigation step: close the top
// page, else return to the Home section, else quit. The key handler and BackButton raise Back.
// Single, eager, project-level; main thread.

#include <memory>

#include "app/commands/AppCommands.h"
#include "app/navigation/AppBackCommand.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/Inject.h"
#include "platform/di/InjectContext.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"

namespace korvan::ui {
class Button;
class EventSystem;
}  // namespace korvan::ui

namespace korvan::app {

class AppBackController final : public IDisposable {
public:
    using Inject = di::Inject<AppNavigation, AppBackCommandStack, AppCommands>;
    AppBackController(std::shared_ptr<AppNavigation> appNavigation, std::shared_ptr<AppBackCommandStack> backCommandStack,
                      std::shared_ptr<AppCommands> appCommands);
    ~AppBackController() override;

    // The navigation step; always true, so no request falls through the bottom of the stack.
    bool AppNavigationBack();
    void Dispose() override;

private:
    std::shared_ptr<AppNavigation> appNavigation_;
    std::shared_ptr<AppBackCommandStack> backCommandStack_;
    AppBackCommandPtr navigationBackCommand_;
    DisposablePtr subscription_;
};

// Raises Back once for each release of the device back key (Escape). While an event system runs
// it is the one that reads the key, so that a release that only ends the edit of a field is not
// a back request.
class AndroidBackButtonHandler final : public di::ITickable, public IDisposable {
public:
    using Inject = di::Inject<AppCommands>;
    explicit AndroidBackButtonHandler(std::shared_ptr<AppCommands> appCommands) : appCommands_(std::move(appCommands)) {}

    void Tick() override;
    void Dispose() override;

private:
    std::shared_ptr<AppCommands> appCommands_;
    engine::Ref<engine::Component> eventSystem_;  // the one listened to
    DisposablePtr backPressed_;
};

// On a page's or menu's button: each click raises Back.
class BackButton final : public engine::Component, public di::IInjectable {
public:
    explicit BackButton(ui::Button* button = nullptr);
    void Construct(di::InjectContext& context) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Component> button_;
    std::shared_ptr<AppCommands> appCommands_;
};

}  // namespace korvan::app
