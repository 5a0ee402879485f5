#pragma once
// The signed-in user's own space cards, one per space.
// Single instance of the app container; main thread.

#include "backend/records/MySpaceCardResponse.h"
#include "backend/repositories/ContentRepository.h"

namespace korvan {

extern template class Repository<Guid, MySpaceCardResponse>;

class MySpaceCardsRepository final : public ContentRepository<MySpaceCardResponse> {
public:
    MySpaceCardsRepository() : ContentRepository("my space card cannot be null") {}
};

}  // namespace korvan
