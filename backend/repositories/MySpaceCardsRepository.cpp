/*
 * Instantiates the base of the my-space card store once, for sharing.
 */
#include "backend/repositories/MySpaceCardsRepository.h"

#include "backend/repositories/RepositoryImpl.h"

namespace korvan {

template class Repository<Guid, MySpaceCardResponse>;

}  // namespace korvan
