/*
 * Derives each new state by copying the whole value and altering the copy, so calls can be chained
 * and the source state stays as it was. A copy shares the card list by pointer, so its cost does
 * not grow with the number of ids.
 */
#include "backend/buckets/FeedCardsBucketState.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace korvan {

FeedCardsBucketState FeedCardsBucketState::WithIsLoading(bool isLoading) const {
    auto copy = *this;
    copy.isLoading_ = isLoading;
    return copy;
}

FeedCardsBucketState FeedCardsBucketState::WithCurrentPage(std::int32_t currentPage) const {
    auto copy = *this;
    copy.currentPage_ = currentPage;
    return copy;
}

FeedCardsBucketState FeedCardsBucketState::WithTotalCards(std::int32_t totalCards) const {
    auto copy = *this;
    copy.totalCards_ = totalCards;
    return copy;
}

FeedCardsBucketState FeedCardsBucketState::WithLastPage(bool lastPage) const {
    auto copy = *this;
    copy.lastPage_ = lastPage;
    return copy;
}

FeedCardsBucketState FeedCardsBucketState::WithError(std::exception_ptr error) const {
    auto copy = *this;
    copy.error_ = std::move(error);
    return copy;
}

FeedCardsBucketState FeedCardsBucketState::WithCards(CardList cards) const {
    auto copy = *this;
    // Read before the next line moves the pointer away. The stored number also lets equality see
    // growth of the shared list: going from 20 to 35 ids, Cards compares equal but CardsCount does
    // not.
    copy.cardsCount_ = cards ? static_cast<std::int32_t>(cards->size()) : 0;
    copy.cards_ = std::move(cards);
    return copy;
}

std::string FeedCardsBucketState::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}", "IsLoading",
                       isLoading_, "CurrentPage", currentPage_, "TotalCards", totalCards_, "LastPage", lastPage_,
                       "Error", error_ ? Log::Describe(error_) : "none", "Cards",
                       cards_ ? fmt::format("{} ids", cards_->size()) : "none", "CardsCount", cardsCount_);
}

}  // namespace korvan
