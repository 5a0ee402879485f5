#pragma once
// A category: the feed of the spaces in it. Unlike other feeds, every category object is a feed
// of its own to the repositories (FeedResponseKey compares categories by identity), so two
// category records with one id get two buckets.

#include <memory>
#include <string>

#include "backend/records/IFeedResponse.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class CategoryResponse final : public IFeedResponse {
public:
    CategoryResponse() = default;
    CategoryResponse(std::string title, const Guid& uuid, std::shared_ptr<LoadFeedCardsPageResponse> page = nullptr)
        : title_(std::move(title)), uuid_(uuid), page_(std::move(page)) {}

    // The id the category's cards are loaded with.
    Guid Uuid() const override { return uuid_; }
    const std::string& Title() const override { return title_; }
    // Category unless the JSON says otherwise; a "type" that does not read gives Unknown.
    FeedTypes Type() const override { return type_; }
    const std::shared_ptr<LoadFeedCardsPageResponse>& Page() const override { return page_; }

    // The content conversion replaces the title with its right-to-left display form.
    void SetTitle(std::string title) { title_ = std::move(title); }

    std::string ImageUrl;

    static void Describe(JsonFields<CategoryResponse>& fields);

private:
    std::string title_;
    Guid uuid_;
    std::shared_ptr<LoadFeedCardsPageResponse> page_;
    FeedTypes type_ = FeedTypes::Category;
};

}  // namespace korvan
