/*
 * Turns a JSON object into a feed record and gives the handler the chance to swap it for another.
 */
#include "backend/records/json/FeedResponseJsonConverter.h"

namespace korvan {

FeedResponseJsonConverter::Pointer FeedResponseJsonConverter::ReadUnhandled(const nlohmann::json& json,
                                                                            const JsonMapper& mapper) const {
    auto feed = std::make_shared<FeedResponse>();
    mapper.Populate(json, *feed);
    return feed;
}

FeedResponseJsonConverter::Pointer FeedResponseJsonConverter::Handle(Pointer feed) const {
    if (!handler_ || !feed) return feed;
    auto handled = handler_->HandleFeedJsonConversion(feed);
    // The answer may be a different object; the caller then holds that one, and the feed just read
    // is released unless the handler kept it.
    return handled ? handled : feed;
}

std::optional<std::string> FeedResponseJsonConverter::ListRefusal(const FeedResponse& feed) const {
    if (!handler_ || !feed.Uuid().IsEmpty()) return std::nullopt;
    return "a feed without an id (\"identifier\")";
}

}  // namespace korvan
