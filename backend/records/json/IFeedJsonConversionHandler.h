#pragma once
// Receives every feed FeedResponseJsonConverter reads; what it returns (when not none) is used in
// place of the feed read.

#include <memory>

#include "backend/records/FeedResponse.h"

namespace korvan {

class IFeedJsonConversionHandler {
public:
    virtual ~IFeedJsonConversionHandler() = default;
    virtual std::shared_ptr<FeedResponse> HandleFeedJsonConversion(std::shared_ptr<FeedResponse> feed) = 0;
};

}  // namespace korvan
