#pragma once
// Reads a home page entry as the kind its "type" names: absent or 0 a space card, 1 a user story,
// 2 a banner, 3 a row of user stories, any other number MyHomePageUnknownContentResponse. Serves
// exactly std::shared_ptr<MyHomePageContentResponse> (and lists of them); reads only.
//
// With the optional card handler, the cards of an entry go through it as the card converter's
// do: a space entry's card (replaced by an answer that is a space card), a user story entry's
// story and every story of a row (each replaced by an answer that is exactly a user story card).
// An entry whose card the repositories cannot hold (a stored kind without an id) is left out of
// its list and logged. Main thread in the app, as the handler is.

#include <memory>

#include "backend/records/MyHomePageContentResponse.h"
#include "backend/records/json/IFeedCardJsonConversionHandler.h"
#include "backend/records/json/SharedRecordConverter.h"

namespace korvan {

class MyHomePageContentConverter final : public SharedRecordConverter<MyHomePageContentResponse> {
public:
    explicit MyHomePageContentConverter(std::shared_ptr<IFeedCardJsonConversionHandler> handler = nullptr)
        : handler_(std::move(handler)) {}

protected:
    Pointer ReadUnhandled(const nlohmann::json& json, const JsonMapper& mapper) const override;
    Pointer Handle(Pointer entry) const override;
    std::optional<std::string> ListRefusal(const MyHomePageContentResponse& entry) const override;

private:
    std::shared_ptr<IFeedCardJsonConversionHandler> handler_;
};

}  // namespace korvan
