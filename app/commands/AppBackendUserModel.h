#pragma once
// The signed-in user as the app shell reads it: the backend client's user model with the current
// profile, its id and the method the session was opened with. The login subsystem writes it; one
// instance in the project container, bound under both types. Main thread.

#include <memory>

#include "app/commands/LoginContracts.h"
#include "backend/records/UserProfileResponse.h"
#include "backend/seams/AppBackendUserModel.h"
#include "platform/engine/Guid.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class AppBackendUserModel : public korvan::AppBackendUserModel {
public:
    AppBackendUserModel();

    // The current profile, null when there is none (also right after a login, before it arrives).
    // Written with a forced notification after a settings update.
    rx::ReactiveProperty<std::shared_ptr<UserProfileResponse>> UserProfile{nullptr};
    // The profile's Uuid, the empty id without a profile.
    rx::ReadOnlyReactiveProperty<Guid> UserId;
    rx::ReactiveProperty<BackendLoginMethods> LoginMethod{BackendLoginMethods::None};
};

}  // namespace korvan::app
