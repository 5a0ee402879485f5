#pragma once
// Stands for a card whose "contentType" this app does not know, so that a new kind never fails a
// page. It is neither stored nor shown; ContentType() keeps the number read.

#include "backend/records/FeedCardResponse.h"

namespace korvan {

class UnknownFeedCardResponse final : public FeedCardResponse {
public:
    UnknownFeedCardResponse() = default;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<UnknownFeedCardResponse>& fields);
};

}  // namespace korvan
