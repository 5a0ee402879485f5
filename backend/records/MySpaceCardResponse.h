#pragma once
// A space of the signed-in user's own spaces feed.

#include "backend/records/SpaceCardResponse.h"

namespace korvan {

class MySpaceCardResponse final : public SpaceCardResponse {
public:
    static constexpr std::int32_t CONTENT_TYPE = 5;

    MySpaceCardResponse() = default;
    explicit MySpaceCardResponse(const Guid& uuid) : SpaceCardResponse(uuid) {}

    bool HeatmapsAvailable = false;  // heatmaps were recorded for the space

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<MySpaceCardResponse>& fields);
};

}  // namespace korvan
