/*
 * Finds out whether the device supports AR and passes the answer on through one observable state.
 * Initialize moves the state to Checking, makes the hidden session and starts the availability
 * check, whose completion sets the final state. CheckIsSupported answers from that state or waits
 * for it. The subscriptions share one container, so Dispose ends them all together.
 */
#include "app/ar/ARSupportedController.h"

#include <memory>

#include "platform/ar/ArSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/rx/Operators.h"

namespace korvan::app {

using ar::ArSession;
using ar::ArSessionState;

void ARSupportedController::Initialize() {
    state_.SetValue(States::Checking);

    sessionObject_ = engine::GameObject::Create("ARSupportedController Session");
    sessionObject_->SetKeepAcrossScenes(true);
    sessionObject_->SetHideFlags(engine::HideFlags::HideAndDontSave);
    auto session = sessionObject_->AddComponent<ar::ArSessionComponent>();
    session->SetAttemptUpdate(false);
    session->SetEnabled(false);

    // The session's states are followed until the first decisive one; disposal before that ends
    // the watch and takes the hidden object with it.
    auto watch = std::make_shared<DisposablePtr>();
    auto finished = [](ArSessionState s) { return s == ArSessionState::Unsupported || s == ArSessionState::Ready; };
    // A session that is already Unsupported or Ready has nothing left to follow.
    if (!finished(ArSession::State())) {
        *watch = ArSession::StateChanged().Subscribe([watch, finished](ArSessionState s) {
            if (finished(s) && *watch) (*watch)->Dispose();
        });
        AddTo(*watch, disposables_);
    }

    auto check = ArSession::CheckAvailability();
    // Kept in disposables_ because the callback uses this, which must not be reached after
    // disposal.
    AddTo(check->OnCompleted([this](const engine::AsyncOperation& operation) {
              if (operation.Error()) {
                  Log::Warning("AR availability check failed");
                  state_.SetValue(States::Failed);
                  // Only an error destroys the session object here; after the other outcomes it
                  // stays until Dispose.
                  DestroySessionObject();
                  return;
              }
              // The verdict comes from the session's state, not from the operation. A state still
              // at None or CheckingAvailability when the check ends counts as Unsupported, while
              // Ready, for one, gives Supported.
              switch (ArSession::State()) {
                  case ArSessionState::None:
                  case ArSessionState::Unsupported:
                  case ArSessionState::CheckingAvailability: state_.SetValue(States::Unsupported); break;
                  default: state_.SetValue(States::Supported); break;
              }
          }),
          disposables_);
}

void ARSupportedController::CheckIsSupported(std::function<void(bool)> result) {
    auto ended = [](States s) { return s == States::Supported || s == States::Unsupported || s == States::Failed; };
    if (ended(State())) {
        if (result) result(IsSupported());
        return;
    }
    auto subscription = std::make_shared<DisposablePtr>();
    *subscription = state_.Where(ended).Take(1).Subscribe([this, result](States) {
        if (result) result(IsSupported());
    });
    AddTo(*subscription, disposables_);
}

void ARSupportedController::DestroySessionObject() {
    if (sessionObject_) engine::Object::Destroy(engine::Ref<engine::Object>(sessionObject_.Get()));
    // Cleared so that Dispose after a failed check does not destroy the object twice.
    sessionObject_ = nullptr;
}

void ARSupportedController::Dispose() {
    // Subscriptions go first, so that no completion arrives while the object is being destroyed.
    // The destructor calls this again, possibly with no runtime left to destroy objects in.
    disposables_.Dispose();
    if (engine::Runtime::HasCurrent()) DestroySessionObject();
}

}  // namespace korvan::app
