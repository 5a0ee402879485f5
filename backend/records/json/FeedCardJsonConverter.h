#pragma once
// Reads a card as the kind its "contentType" names: 0 space, 1 company, 2 category, 3 story,
// 4 user story, 5 my space; no "contentType" reads as a space card, any other number as an
// UnknownFeedCardResponse, so no card kind ever fails a page. Serves exactly
// std::shared_ptr<FeedCardResponse> (and lists of them): a member typed as one kind is read as
// that kind directly, without the handler.
//
// The handler is optional; without one, cards pass unchanged. With one, a card of a stored kind
// whose id is empty is left out of its list (and logged), since the card repository cannot hold
// it. Bound once in the app's serializer; the handler is called on the thread that reads, which
// is the main thread in the app.

#include <memory>

#include "backend/records/FeedCardResponse.h"
#include "backend/records/json/IFeedCardJsonConversionHandler.h"
#include "backend/records/json/SharedRecordConverter.h"

namespace korvan {

class FeedCardJsonConverter final : public SharedRecordConverter<FeedCardResponse> {
public:
    explicit FeedCardJsonConverter(std::shared_ptr<IFeedCardJsonConversionHandler> handler = nullptr)
        : handler_(std::move(handler)) {}

    // A card of a kind the repositories store (content types 0 to 5) whose id is empty.
    static bool LacksStoredId(const FeedCardResponse& card);

protected:
    Pointer ReadUnhandled(const nlohmann::json& json, const JsonMapper& mapper) const override;
    Pointer Handle(Pointer card) const override;
    std::optional<std::string> ListRefusal(const FeedCardResponse& card) const override;

private:
    std::shared_ptr<IFeedCardJsonConversionHandler> handler_;
};

}  // namespace korvan
