#pragma once
// Receives every card the card and home page converters read; what it returns (when not none)
// is used in place of the card read. The app's handler stores the cards in the repositories.

#include <memory>

#include "backend/records/FeedCardResponse.h"

namespace korvan {

class IFeedCardJsonConversionHandler {
public:
    virtual ~IFeedCardJsonConversionHandler() = default;
    virtual std::shared_ptr<FeedCardResponse> HandleFeedCardJsonConversion(
        std::shared_ptr<FeedCardResponse> feedCard) = 0;
};

}  // namespace korvan
