#pragma once
// A titled horizontal row of user stories on the home page. The backend nests the row as a small
// home page of its own ("horizontalHomePage" with "title" and "homePageEntries"); after reading,
// UserStories lists the user stories of the row's user story entries, in order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/MyHomePageContentResponse.h"
#include "backend/records/UserStoryCardResponse.h"

namespace korvan {

class MyHomePageUserStoriesCollectionResponse final : public MyHomePageContentResponse {
public:
    static constexpr std::int32_t CONTENT_TYPE = 3;

    // None when the row came without a title (or without its inner object).
    std::optional<std::string> Title() const;
    // Never none; empty before reading and for a row without entries.
    const std::vector<std::shared_ptr<UserStoryCardResponse>>& UserStories() const { return userStories_; }

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<MyHomePageUserStoriesCollectionResponse>& fields);

private:
    friend class MyHomePageContentConverter;  // replaces stories by what the card conversion returns

    struct HorizontalHomePage {
        std::optional<std::string> Title;
        std::vector<std::shared_ptr<MyHomePageContentResponse>> Content;
        static void Describe(JsonFields<HorizontalHomePage>& fields);
    };

    void CollectUserStories();

    std::shared_ptr<HorizontalHomePage> horizontalHomePage_;
    std::vector<std::shared_ptr<UserStoryCardResponse>> userStories_;
};

}  // namespace korvan
