#pragma once
// The card of a category of spaces.

#include <string>

#include "backend/records/FeedCardResponse.h"

namespace korvan {

class CategoryCardResponse final : public FeedCardResponse {
public:
    static constexpr std::int32_t CONTENT_TYPE = 2;

    CategoryCardResponse() = default;
    CategoryCardResponse(std::string title, const Guid& uuid, std::string imageUrl);

    std::string Title;
    std::string ImageUrl;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<CategoryCardResponse>& fields);
};

}  // namespace korvan
