#pragma once
// Reads a feed record (std::shared_ptr<FeedResponse>, alone or in lists): a new record with its
// defaults, filled from the JSON object, then handed to the optional handler, whose answer (when
// not none) is kept. With a handler, a feed without an id ("identifier") is left out of its list
// (and logged), since the repositories cannot hold it. Reads only. The handler is called on the
// thread that reads, which is the main thread in the app.

#include <memory>

#include "backend/records/FeedResponse.h"
#include "backend/records/json/IFeedJsonConversionHandler.h"
#include "backend/records/json/SharedRecordConverter.h"

namespace korvan {

class FeedResponseJsonConverter final : public SharedRecordConverter<FeedResponse> {
public:
    explicit FeedResponseJsonConverter(std::shared_ptr<IFeedJsonConversionHandler> handler = nullptr)
        : handler_(std::move(handler)) {}

protected:
    Pointer ReadUnhandled(const nlohmann::json& json, const JsonMapper& mapper) const override;
    Pointer Handle(Pointer feed) const override;
    std::optional<std::string> ListRefusal(const FeedResponse& feed) const override;

private:
    std::shared_ptr<IFeedJsonConversionHandler> handler_;
};

}  // namespace korvan
