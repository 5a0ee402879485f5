#pragma once
// The state of a feed card bucket as its views draw it. An immutable value: each change makes a
// new one (the With... operations). Equality is field by field, the card list by identity.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Guid.h"

namespace korvan {

class FeedCardsBucketState final {
public:
    using CardList = std::shared_ptr<const std::vector<Guid>>;

    FeedCardsBucketState() = default;

    bool IsLoading() const { return isLoading_; }  // a page request runs, or its failure is held back
    std::int32_t CurrentPage() const { return currentPage_; }  // pages received since the last reset
    std::int32_t TotalCards() const { return totalCards_; }    // "rowCount" of the last page received
    bool LastPage() const { return lastPage_; }                // no further page will be requested
    // The failure of the last page request, until the next request or reset; none otherwise.
    const std::exception_ptr& Error() const { return error_; }
    // The bucket's own id list (a live view, not a copy); none only in a default-made value.
    const CardList& Cards() const { return cards_; }
    std::int32_t CardsCount() const { return cardsCount_; }  // the list's count when this value was made

    FeedCardsBucketState WithIsLoading(bool isLoading) const;
    FeedCardsBucketState WithCurrentPage(std::int32_t currentPage) const;
    FeedCardsBucketState WithTotalCards(std::int32_t totalCards) const;
    FeedCardsBucketState WithLastPage(bool lastPage) const;
    FeedCardsBucketState WithError(std::exception_ptr error) const;
    // Also sets CardsCount to the list's count.
    FeedCardsBucketState WithCards(CardList cards) const;

    // "IsLoading: false, CurrentPage: 1, ..." for logs.
    std::string ToString() const;

    friend bool operator==(const FeedCardsBucketState&, const FeedCardsBucketState&) = default;

private:
    bool isLoading_ = false;
    std::int32_t currentPage_ = 0;
    std::int32_t totalCards_ = 0;
    bool lastPage_ = false;
    std::exception_ptr error_;
    CardList cards_;
    std::int32_t cardsCount_ = 0;
};

}  // namespace korvan
