#pragma once
// The base of every card the app lists: spaces, companies, categories, stories and user stories.
// Cards are read from JSON (FeedCardJsonConverter picks the kind from "contentType"), held as
// std::shared_ptr<FeedCardResponse> and shared through the card repository, so every page that
// shows one item shows the same record. Plain data, main thread.
//
// The backend names a card's id "guid" or, on some endpoints, "identifier": after reading, Uuid()
// is "guid" unless that is empty, and then "identifier".

#include <cstdint>
#include <string>

#include "backend/records/IFeedCard.h"
#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class FeedCardResponse : public IFeedCard, public JsonPolymorphic {
public:
    ~FeedCardResponse() override = default;

    Guid Uuid() const override { return uuid_; }
    std::int32_t ContentType() const override { return contentType_; }

    // "FeedCard(SpaceCardResponse) Uuid: ..., ContentType: 0", for logs.
    virtual std::string ToString() const;

    static void Describe(JsonFields<FeedCardResponse>& fields);

protected:
    FeedCardResponse() = default;
    // A placeholder card for a known item; it is written with the id under "guid".
    explicit FeedCardResponse(const Guid& uuid) : guid_(uuid), uuid_(uuid) {}

private:
    void ResolveUuid();

    Guid guid_;
    Guid identifier_;
    std::int32_t contentType_ = 0;  // cards made by the app keep 0, whatever their kind
    Guid uuid_;
};

}  // namespace korvan
