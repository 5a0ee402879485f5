#pragma once
// A single user story on the home page, read directly as a user story card.

#include <cstdint>
#include <memory>

#include "backend/records/MyHomePageContentResponse.h"
#include "backend/records/UserStoryCardResponse.h"

namespace korvan {

class MyHomePageUserStoryCardResponse final : public MyHomePageContentResponse {
public:
    static constexpr std::int32_t CONTENT_TYPE = 1;

    std::shared_ptr<UserStoryCardResponse> UserStory;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<MyHomePageUserStoryCardResponse>& fields);
};

}  // namespace korvan
