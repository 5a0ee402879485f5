#pragma once
// The signed-in user as the app shell reads it: the backend client's user model (profile, id,
// e-mail, categories) with the method the session was opened with. The login subsystem writes
// it; one instance in the project container, bound under both types. Main thread.

#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/LoginContracts.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::app {

class AppBackendUserModel : public korvan::AppBackendUserModel {
public:
    rx::ReactiveProperty<BackendLoginMethods> LoginMethod{BackendLoginMethods::None};
};

}  // namespace korvan::app
