#pragma once
// Every card read from the backend, one per id; feed buckets list ids and find their cards here.
// Single instance of the app container; main thread.

#include "backend/records/FeedCardResponse.h"
#include "backend/repositories/ContentRepository.h"

namespace korvan {

extern template class Repository<Guid, FeedCardResponse>;

class FeedCardsRepository final : public ContentRepository<FeedCardResponse> {
public:
    FeedCardsRepository() : ContentRepository("space card cannot be null") {}
};

}  // namespace korvan
