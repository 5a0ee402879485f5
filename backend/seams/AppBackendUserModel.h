#pragma once
// The signed-in user, as far as the backend client reads it: whether someone is logged in (the
// personal feeds load nothing without), and the category list of the search page, which only
// LoadCategoriesController sets. The login subsystem owns and fills the rest of this model. One
// instance in the app container; main thread.

#include <memory>
#include <optional>
#include <vector>

#include "backend/records/CategoryResponse.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

class AppBackendUserModel {
public:
    using CategoryList = std::vector<std::shared_ptr<CategoryResponse>>;

    rx::ReactiveProperty<bool> IsLoggedIn{false};
    // None until loaded, and again from each feed refresh until its answer.
    rx::ReactiveProperty<std::optional<CategoryList>> Categories{std::nullopt};
};

}  // namespace korvan
