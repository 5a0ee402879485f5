#pragma once
// The signed-in user, as far as the backend client reads it: whether someone is logged in (the
// personal feeds load nothing without, the content controllers ask for a login), the profile with
// its id, the account's e-mail, and the category list of the search page, which only
// LoadCategoriesController sets. The login subsystem owns and fills the rest of this model. One
// instance in the app container; main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/CategoryResponse.h"
#include "backend/records/UserProfileResponse.h"
#include "platform/engine/Guid.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

class AppBackendUserModel {
public:
    using CategoryList = std::vector<std::shared_ptr<CategoryResponse>>;

    AppBackendUserModel();
    virtual ~AppBackendUserModel() = default;

    rx::ReactiveProperty<bool> IsLoggedIn{false};
    // The current profile, null when there is none (also right after a login, before it arrives).
    // Written with a forced notification after a settings update.
    rx::ReactiveProperty<std::shared_ptr<UserProfileResponse>> UserProfile{nullptr};
    // The profile's Uuid, the empty id without a profile.
    rx::ReadOnlyReactiveProperty<Guid> UserId;
    // The e-mail of the logged-in account; empty while logged out.
    rx::ReactiveProperty<std::string> Email{std::string()};
    // None until loaded, and again from each feed refresh until its answer.
    rx::ReactiveProperty<std::optional<CategoryList>> Categories{std::nullopt};
};

}  // namespace korvan
