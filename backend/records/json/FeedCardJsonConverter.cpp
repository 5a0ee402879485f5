/*
 * Picks the concrete card type from the JSON's contentType, fills it, and passes it on as its base
 * type. ReadUnhandled picks the kind, ListRefusal is asked next for list elements, and Handle then
 * offers the card for replacement. A new stored kind needs a case in the switch and, if its number
 * lies outside the present range, a change to LacksStoredId.
 */
#include "backend/records/json/FeedCardJsonConverter.h"

#include <fmt/format.h>

#include "backend/records/CategoryCardResponse.h"
#include "backend/records/CompanyCardResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/StoryCardResponse.h"
#include "backend/records/UnknownFeedCardResponse.h"
#include "backend/records/UserStoryCardResponse.h"

namespace korvan {
namespace {

template <typename K>
std::shared_ptr<FeedCardResponse> ReadKind(const nlohmann::json& json, const JsonMapper& mapper) {
    auto card = std::make_shared<K>();
    mapper.Populate(json, *card);
    return card;
}

}  // namespace

// The range test relies on space having the lowest stored number and my space the highest: 0 to 5
// need an id, while a card whose content type is 7 passes with an empty one.
bool FeedCardJsonConverter::LacksStoredId(const FeedCardResponse& card) {
    return card.ContentType() >= SpaceCardResponse::CONTENT_TYPE &&
           card.ContentType() <= MySpaceCardResponse::CONTENT_TYPE && card.Uuid().IsEmpty();
}

FeedCardJsonConverter::Pointer FeedCardJsonConverter::ReadUnhandled(const nlohmann::json& json,
                                                                    const JsonMapper& mapper) const {
    // In nlohmann::json, find on a value that is not an object gives end(), so without this check
    // a number or a text would be taken for a space card.
    if (!json.is_object()) json_detail::ThrowExpected("a card object", json);
    const auto contentType = json.find("contentType");
    // An explicit null counts as a missing contentType, so ReadAs is reached only with an actual
    // value.
    if (contentType == json.end() || contentType->is_null()) return ReadKind<SpaceCardResponse>(json, mapper);
    switch (json_detail::AtKey("contentType", [&] { return mapper.ReadAs<std::int32_t>(*contentType); })) {
        case SpaceCardResponse::CONTENT_TYPE:
            return ReadKind<SpaceCardResponse>(json, mapper);
        case CompanyCardResponse::CONTENT_TYPE:
            return ReadKind<CompanyCardResponse>(json, mapper);
        case CategoryCardResponse::CONTENT_TYPE:
            return ReadKind<CategoryCardResponse>(json, mapper);
        case StoryCardResponse::CONTENT_TYPE:
            return ReadKind<StoryCardResponse>(json, mapper);
        case UserStoryCardResponse::CONTENT_TYPE:
            return ReadKind<UserStoryCardResponse>(json, mapper);
        case MySpaceCardResponse::CONTENT_TYPE:
            return ReadKind<MySpaceCardResponse>(json, mapper);
        default:
            return ReadKind<UnknownFeedCardResponse>(json, mapper);
    }
}

FeedCardJsonConverter::Pointer FeedCardJsonConverter::Handle(Pointer card) const {
    if (!handler_ || !card) return card;
    auto handled = handler_->HandleFeedCardJsonConversion(card);
    return handled ? handled : card;
}

std::optional<std::string> FeedCardJsonConverter::ListRefusal(const FeedCardResponse& card) const {
    if (!handler_ || !LacksStoredId(card)) return std::nullopt;
    return fmt::format("a card of contentType {} without an id (\"guid\" or \"identifier\")", card.ContentType());
}

}  // namespace korvan
