// The home page records: member tables and the user-story row's after-read step.

#include "backend/records/MyHomePageBannerResponse.h"
#include "backend/records/MyHomePageResponse.h"
#include "backend/records/MyHomePageSpaceCardResponse.h"
#include "backend/records/MyHomePageUnknownContentResponse.h"
#include "backend/records/MyHomePageUserStoriesCollectionResponse.h"
#include "backend/records/MyHomePageUserStoryCardResponse.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {

void MyHomePageResponse::Describe(JsonFields<MyHomePageResponse>& fields) {
    fields("homePageEntries", &MyHomePageResponse::Content);
}

// The entry kinds below do not pull this table in through Base, so a key added here would not
// reach them.
void MyHomePageContentResponse::Describe(JsonFields<MyHomePageContentResponse>& fields) {}

const JsonContract& MyHomePageSpaceCardResponse::DynamicJsonContract() const {
    return ContractOf<MyHomePageSpaceCardResponse>();
}

void MyHomePageSpaceCardResponse::Describe(JsonFields<MyHomePageSpaceCardResponse>& fields) {
    fields("space", &MyHomePageSpaceCardResponse::SpaceCard);
}

const JsonContract& MyHomePageUserStoryCardResponse::DynamicJsonContract() const {
    return ContractOf<MyHomePageUserStoryCardResponse>();
}

void MyHomePageUserStoryCardResponse::Describe(JsonFields<MyHomePageUserStoryCardResponse>& fields) {
    fields("userStory", &MyHomePageUserStoryCardResponse::UserStory);
}

// Lets a list of base entries be handled with the table of each entry's own kind.
const JsonContract& MyHomePageBannerResponse::DynamicJsonContract() const {
    return ContractOf<MyHomePageBannerResponse>();
}

void MyHomePageBannerResponse::Describe(JsonFields<MyHomePageBannerResponse>& fields) {
    fields("banner", &MyHomePageBannerResponse::banner_);
}

void MyHomePageBannerResponse::Banner::Describe(JsonFields<Banner>& fields) {
    // The nested object has its own table, so its keys apply inside "banner" and not on the entry
    // itself.
    fields("bannerId", &Banner::Uuid);
    fields("imageUrl", &Banner::ImageUrl).Converter<AssetUrlJsonConverter>();
    fields("contentUrl", &Banner::ContentUrl).Converter<AssetUrlJsonConverter>();
}

const JsonContract& MyHomePageUserStoriesCollectionResponse::DynamicJsonContract() const {
    return ContractOf<MyHomePageUserStoriesCollectionResponse>();
}

void MyHomePageUserStoriesCollectionResponse::Describe(JsonFields<MyHomePageUserStoriesCollectionResponse>& fields) {
    fields("horizontalHomePage", &MyHomePageUserStoriesCollectionResponse::horizontalHomePage_);
    // userStories_ has no key of its own; it is derived from the nested row after reading.
    fields.AfterRead(&MyHomePageUserStoriesCollectionResponse::CollectUserStories);
}

void MyHomePageUserStoriesCollectionResponse::HorizontalHomePage::Describe(JsonFields<HorizontalHomePage>& fields) {
    fields("title", &HorizontalHomePage::Title);
    fields("homePageEntries", &HorizontalHomePage::Content);
}

std::optional<std::string> MyHomePageUserStoriesCollectionResponse::Title() const {
    // Empty both when the nested object is missing and when that object carries no title.
    return horizontalHomePage_ ? horizontalHomePage_->Title : std::nullopt;
}

void MyHomePageUserStoriesCollectionResponse::CollectUserStories() {
    // Cleared first, so running the step again does not duplicate stories, and a missing row
    // leaves the list empty.
    userStories_.clear();
    if (!horizontalHomePage_) return;
    for (const auto& entry : horizontalHomePage_->Content) {
        // Entries of other kinds, null entries and story entries without a story are skipped, and
        // the order is kept. A row of story A, a banner, an entry with no story and story B yields
        // A, B. The skipped entries remain in the row's Content, so positions in the two lists may
        // differ.
        const auto* story = dynamic_cast<const MyHomePageUserStoryCardResponse*>(entry.get());
        if (story && story->UserStory) userStories_.push_back(story->UserStory);
    }
}

const JsonContract& MyHomePageUnknownContentResponse::DynamicJsonContract() const {
    return ContractOf<MyHomePageUnknownContentResponse>();
}

// With no keys listed, nothing of the entry's content is kept in this record.
void MyHomePageUnknownContentResponse::Describe(JsonFields<MyHomePageUnknownContentResponse>& fields) {}

}  // namespace korvan
