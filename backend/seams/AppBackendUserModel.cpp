/*
 * Derives UserId from UserProfile, so the id needs no separate write.
 */
#include "backend/seams/AppBackendUserModel.h"

namespace korvan {

// UserProfile is declared before UserId, so it already exists when it is mapped here; keep that
// order.
AppBackendUserModel::AppBackendUserModel()
    : UserId(rx::MapProperty(UserProfile.AsReadOnly(), [](const std::shared_ptr<UserProfileResponse>& profile) {
          return profile ? profile->Uuid() : Guid::Empty();
      })) {}

}  // namespace korvan
