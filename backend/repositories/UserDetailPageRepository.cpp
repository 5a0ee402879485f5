/*
 * Instantiates the user page store's base once, for sharing.
 */
#include "backend/repositories/UserDetailPageRepository.h"

#include "backend/repositories/RepositoryImpl.h"

namespace korvan {

template class Repository<Guid, UserDetailPageResponse>;

}  // namespace korvan
