#pragma once
// The card of a story (an image or a video) that a company published.

#include <string>

#include "backend/records/FeedCardCompany.h"
#include "backend/records/FeedCardResponse.h"

namespace korvan {

class StoryCardResponse final : public FeedCardResponse, public FeedCardCompany {
public:
    static constexpr std::int32_t CONTENT_TYPE = 3;

    StoryCardResponse() = default;

    std::string ImageUrl;
    std::string VideoUrl;
    std::string PublishDate;  // as the backend writes it

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<StoryCardResponse>& fields);
};

}  // namespace korvan
