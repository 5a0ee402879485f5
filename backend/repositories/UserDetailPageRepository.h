#pragma once
// Other users' pages, one per user, so that every view of a user shows the same subscription state.
// Single instance of the app container; main thread.

#include "backend/records/UserDetailPageResponse.h"
#include "backend/repositories/ContentRepository.h"

namespace korvan {

extern template class Repository<Guid, UserDetailPageResponse>;

class UserDetailPageRepository final : public ContentRepository<UserDetailPageResponse> {
public:
    UserDetailPageRepository() : ContentRepository("user detail page data cannot be null") {}
};

}  // namespace korvan
