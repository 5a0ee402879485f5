/*
 * Picks the home page entry type from the JSON's type, fills it, and runs the cards inside it
 * through the card handler. The entry object itself is never replaced; Handle only swaps the card
 * pointers it holds. In a list, ListRefusal looks at the entry's own card first, so a refused
 * entry's card does not reach the handler. Entries of other kinds, such as banners, pass through
 * Handle untouched.
 */
#include "backend/records/json/MyHomePageContentConverter.h"

#include <fmt/format.h>

#include "backend/records/MyHomePageBannerResponse.h"
#include "backend/records/MyHomePageSpaceCardResponse.h"
#include "backend/records/MyHomePageUnknownContentResponse.h"
#include "backend/records/MyHomePageUserStoriesCollectionResponse.h"
#include "backend/records/MyHomePageUserStoryCardResponse.h"
#include "backend/records/json/FeedCardJsonConverter.h"

namespace korvan {
namespace {

template <typename K>
std::shared_ptr<MyHomePageContentResponse> ReadKind(const nlohmann::json& json, const JsonMapper& mapper) {
    auto entry = std::make_shared<K>();
    mapper.Populate(json, *entry);
    return entry;
}

// The card an entry of this kind hands to the card handler on its own; none for other kinds.
const FeedCardResponse* OwnCard(const MyHomePageContentResponse& entry) {
    // A space or user story entry can have no card; the null pointer returned then means the same
    // to ListRefusal as an entry of another kind.
    if (const auto* space = dynamic_cast<const MyHomePageSpaceCardResponse*>(&entry)) return space->SpaceCard.get();
    if (const auto* story = dynamic_cast<const MyHomePageUserStoryCardResponse*>(&entry)) return story->UserStory.get();
    return nullptr;
}

}  // namespace

MyHomePageContentConverter::Pointer MyHomePageContentConverter::ReadUnhandled(const nlohmann::json& json,
                                                                              const JsonMapper& mapper) const {
    if (!json.is_object()) json_detail::ThrowExpected("a home page entry object", json);
    // A missing or null type leaves this starting value, so such an entry takes the same switch
    // case as one with type 0.
    std::int32_t type = MyHomePageSpaceCardResponse::CONTENT_TYPE;
    if (const auto found = json.find("type"); found != json.end() && !found->is_null()) {
        type = json_detail::AtKey("type", [&] { return mapper.ReadAs<std::int32_t>(*found); });
    }
    switch (type) {
        case MyHomePageSpaceCardResponse::CONTENT_TYPE:
            return ReadKind<MyHomePageSpaceCardResponse>(json, mapper);
        case MyHomePageUserStoryCardResponse::CONTENT_TYPE:
            return ReadKind<MyHomePageUserStoryCardResponse>(json, mapper);
        case MyHomePageBannerResponse::CONTENT_TYPE:
            return ReadKind<MyHomePageBannerResponse>(json, mapper);
        case MyHomePageUserStoriesCollectionResponse::CONTENT_TYPE:
            return ReadKind<MyHomePageUserStoriesCollectionResponse>(json, mapper);
        default:
            return ReadKind<MyHomePageUnknownContentResponse>(json, mapper);
    }
}

MyHomePageContentConverter::Pointer MyHomePageContentConverter::Handle(Pointer entry) const {
    if (!handler_ || !entry) return entry;
    if (auto* space = dynamic_cast<MyHomePageSpaceCardResponse*>(entry.get())) {
        if (space->SpaceCard) {
            // The cast accepts SpaceCardResponse and types derived from it. Any other answer, or
            // none, casts to null and the card read stays, though the handler has already seen it.
            auto handled =
                std::dynamic_pointer_cast<SpaceCardResponse>(handler_->HandleFeedCardJsonConversion(space->SpaceCard));
            if (handled) space->SpaceCard = std::move(handled);
        }
    } else if (auto* story = dynamic_cast<MyHomePageUserStoryCardResponse*>(entry.get())) {
        if (story->UserStory) {
            auto handled = handler_->HandleFeedCardJsonConversion(story->UserStory);
            // The exact type is compared, so an answer of a derived type is turned down here,
            // unlike for space cards. This check is also what makes the static cast below valid.
            if (handled && typeid(*handled) == typeid(UserStoryCardResponse)) {
                story->UserStory = std::static_pointer_cast<UserStoryCardResponse>(handled);
            }
        }
    } else if (auto* row = dynamic_cast<MyHomePageUserStoriesCollectionResponse*>(entry.get())) {
        auto& stories = row->userStories_;
        // Stories go to the handler from last to first, so a row of three is handed over as 2, 1,
        // 0, while each keeps its place in the row. The decrement happens inside the test, which
        // ends the loop after index 0 without the unsigned index being used wrapped, and skips an
        // empty row.
        for (std::size_t i = stories.size(); i-- > 0;) {
            auto handled = handler_->HandleFeedCardJsonConversion(stories[i]);
            if (handled && typeid(*handled) == typeid(UserStoryCardResponse)) {
                stories[i] = std::static_pointer_cast<UserStoryCardResponse>(handled);
            }
        }
    }
    return entry;
}

std::optional<std::string> MyHomePageContentConverter::ListRefusal(const MyHomePageContentResponse& entry) const {
    if (!handler_) return std::nullopt;
    const FeedCardResponse* card = OwnCard(entry);
    // An entry without a card of its own is kept, as is one whose card is outside the stored
    // kinds; only a stored kind with an empty id is refused.
    if (!card || !FeedCardJsonConverter::LacksStoredId(*card)) return std::nullopt;
    return fmt::format("an entry whose card of contentType {} has no id (\"guid\" or \"identifier\")",
                       card->ContentType());
}

}  // namespace korvan
