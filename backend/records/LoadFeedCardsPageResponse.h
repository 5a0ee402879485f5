#pragma once
// One page of a feed's cards. Each card is read by FeedCardJsonConverter (and so stored in the
// card repository while the page is read).

#include <cstdint>
#include <memory>
#include <vector>

#include "backend/records/FeedCardResponse.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class LoadFeedCardsPageResponse final {
public:
    std::int32_t CurrentPage = 0;  // the number of this page as the backend counts
    std::int32_t PageCount = 0;
    std::int32_t TotalCards = 0;  // cards in the whole feed
    bool IsLastPage = false;
    std::vector<std::shared_ptr<FeedCardResponse>> Cards;

    static void Describe(JsonFields<LoadFeedCardsPageResponse>& fields);
};

}  // namespace korvan
