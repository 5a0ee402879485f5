/*
 * Gathers back requests from the device key and from buttons into one command, which is answered
 * by walking the stack of back steps. The controller registers its navigation step on
 * construction, so steps added later are tried before it. Both it and the key handler hold
 * subscriptions that their Dispose ends.
 */
#include "app/navigation/AppBackController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/rx/Creation.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {

AppBackController::AppBackController(std::shared_ptr<AppNavigation> appNavigation,
                                     std::shared_ptr<AppBackCommandStack> backCommandStack,
                                     std::shared_ptr<AppCommands> appCommands)
    : appNavigation_(std::move(appNavigation)), backCommandStack_(std::move(backCommandStack)) {
    // The step captures this controller unowned, which is why Dispose both removes it from the
    // stack and empties it.
    navigationBackCommand_ = std::make_shared<AppBackCommand>([this] { return AppNavigationBack(); });
    backCommandStack_->AddOrMoveToTop(navigationBackCommand_);
    subscription_ = appCommands->Back->Subscribe([stack = backCommandStack_](const rx::Unit&) -> rx::Observable<rx::Unit> {
        try {
            stack->Execute();
        } catch (...) {
            // A failing step ends this request only; the stack is free for the next one.
            auto error = std::current_exception();
            Log::Exception(error);
            return rx::Throw<rx::Unit>(error);
        }
        return {};
    });
}

AppBackController::~AppBackController() { Dispose(); }

// With two pages to close in a section other than Home, the first two requests close them, the
// third switches to Home and the fourth quits.
bool AppBackController::AppNavigationBack() {
    if (appNavigation_->PopStack()) return true;
    if (appNavigation_->CurrentSection.Value() != AppSections::Home) {
        appNavigation_->CurrentSection.SetValueAndForceNotify(AppSections::Home);
        return true;
    }
    engine::Application::Quit();
    return true;
}

void AppBackController::Dispose() {
    // The destructor calls Dispose again; moving the subscription out and resetting the step make
    // a second pass do nothing.
    if (auto subscription = std::move(subscription_)) subscription->Dispose();
    if (navigationBackCommand_) {
        backCommandStack_->Remove(navigationBackCommand_);
        navigationBackCommand_->Dispose();
        navigationBackCommand_.reset();
    }
}

void AndroidBackButtonHandler::Tick() {
    ui::EventSystem* current = ui::EventSystem::Current();
    // The current event system can change between ticks. The old subscription goes before the new
    // one is made, so one key release is not heard through two systems.
    if (current != eventSystem_.Get()) {
        if (auto old = std::move(backPressed_)) old->Dispose();
        eventSystem_ = current;
        if (current)
            backPressed_ = current->BackPressed().Subscribe([commands = appCommands_] { commands->Back->Execute(); });
    }
    // Polled only without an event system; otherwise the same release could raise Back twice.
    if (!current && engine::Input::GetKeyUp(engine::KeyCode::Escape)) appCommands_->Back->Execute();
}

void AndroidBackButtonHandler::Dispose() {
    if (auto old = std::move(backPressed_)) old->Dispose();
    eventSystem_ = nullptr;
}

BackButton::BackButton(ui::Button* button) : button_(button) {}

void BackButton::Construct(di::InjectContext& context) { appCommands_ = context.Resolve<AppCommands>(); }

void BackButton::Start() {
    // Without a button given, the one on the same object is used.
    if (!button_) button_ = GetGameObject().GetComponent<ui::Button>();
    auto* button = dynamic_cast<ui::Button*>(button_.Get());
    if (!button || !appCommands_) return;
    engine::AddTo(button->Clicks().Subscribe([commands = appCommands_] { commands->Back->Execute(); }), *this);
}

}  // namespace korvan::app
