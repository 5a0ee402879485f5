#pragma once
// The common part of feed records. A feed is identified by its Uuid together with its kind: two
// feed objects with equal (Uuid, Type) are one feed to the repositories and the bucket cache
// (FeedResponseKey), although each object is still only equal to itself.

#include <cstdint>
#include <memory>
#include <string>

#include "backend/records/IFeedResponse.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class FeedBaseResponse : public IFeedResponse {
public:
    ~FeedBaseResponse() override = default;

    Guid Uuid() const override { return uuid_; }
    const std::string& Title() const override { return title_; }
    FeedTypes Type() const override { return type_; }
    const std::shared_ptr<LoadFeedCardsPageResponse>& Page() const override { return page_; }

    // The content conversion replaces the title with its right-to-left display form.
    void SetTitle(std::string title) { title_ = std::move(title); }

    // A hash of (Uuid, Type), in wrapping 32-bit arithmetic: hash(Uuid) * -1521134295 +
    // number(Type) + 1969559807.
    std::int32_t GetHashCode() const;

    static void Describe(JsonFields<FeedBaseResponse>& fields);

protected:
    FeedBaseResponse() = default;
    FeedBaseResponse(std::string title, const Guid& uuid, FeedTypes type,
                     std::shared_ptr<LoadFeedCardsPageResponse> page)
        : title_(std::move(title)), uuid_(uuid), page_(std::move(page)), type_(type) {}

private:
    std::string title_;
    Guid uuid_;
    std::shared_ptr<LoadFeedCardsPageResponse> page_;
    FeedTypes type_ = FeedTypes::Unknown;
};

}  // namespace korvan
