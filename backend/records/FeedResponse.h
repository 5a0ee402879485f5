#pragma once
// A feed as the backend describes it, or as the app makes one for a kind of feed it loads by
// itself. Read through FeedResponseJsonConverter, which stores it in the feed repository.

#include "backend/records/FeedBaseResponse.h"

namespace korvan {

class FeedResponse final : public FeedBaseResponse {
public:
    FeedResponse() = default;
    FeedResponse(std::string title, const Guid& uuid, FeedTypes type,
                 std::shared_ptr<LoadFeedCardsPageResponse> page = nullptr)
        : FeedBaseResponse(std::move(title), uuid, type, std::move(page)) {}

    static void Describe(JsonFields<FeedResponse>& fields);
};

}  // namespace korvan
