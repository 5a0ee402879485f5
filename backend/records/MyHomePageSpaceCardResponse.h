#pragma once
// A featured space on the home page. The card is read directly as a space card: its
// "contentType" is not consulted.

#include <cstdint>
#include <memory>

#include "backend/records/MyHomePageContentResponse.h"
#include "backend/records/SpaceCardResponse.h"

namespace korvan {

class MyHomePageSpaceCardResponse final : public MyHomePageContentResponse {
public:
    static constexpr std::int32_t CONTENT_TYPE = 0;

    std::shared_ptr<SpaceCardResponse> SpaceCard;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<MyHomePageSpaceCardResponse>& fields);
};

}  // namespace korvan
