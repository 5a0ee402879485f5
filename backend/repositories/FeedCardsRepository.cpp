/*
 * Instantiates the card store's base once, for other sources to link against.
 */
#include "backend/repositories/FeedCardsRepository.h"

#include "backend/repositories/RepositoryImpl.h"

namespace korvan {

template class Repository<Guid, FeedCardResponse>;

}  // namespace korvan
