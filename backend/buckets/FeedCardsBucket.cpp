/*
 * Grows one list of card ids page by page and publishes the progress as state values. The page
 * delivered with the feed and the pages loaded later both go through OnPageReceived, which
 * advances the page number and drops repeated ids. The published states share cards_ by pointer,
 * so a reset empties that list in place and their views see it empty too. Once isDisposed_ is set,
 * the handlers return before touching status_.
 */
#include "backend/buckets/FeedCardsBucket.h"

#include "platform/engine/Log.h"
#include "platform/rx/Operators.h"
#include "platform/rx/TimeOperators.h"

namespace korvan {
namespace {

// How long a failed request keeps the bucket loading before the failure shows.
constexpr double kErrorHoldSeconds = 2.0;

}  // namespace

FeedCardsBucket::FeedCardsBucket(std::shared_ptr<IFeedResponse> response,
                                 std::shared_ptr<IFeedBucketPageLoader> pageLoader)
    : response_(std::move(response)),
      pageLoader_(std::move(pageLoader)),
      status_(FeedCardsBucketState().WithCards(cards_)),
      loadNextPage_(status_.Select([](const FeedCardsBucketState& state) {
          return !state.IsLoading() && !state.LastPage();
      })) {
    if (!response_) throw std::invalid_argument("FeedCardsBucket: the feed cannot be null");
    AddTo(loadNextPage_.Subscribe([this] { RequestNextPage(); }), commandSubscriptions_);
    AddTo(reset_.Subscribe([this](const std::shared_ptr<LoadFeedCardsPageResponse>& page) { DoReset(page); }),
          commandSubscriptions_);
    // A feed without a page leaves CurrentPage at 0, so the first request asks for page 1; with a
    // page it becomes 1 and the next request asks for page 2.
    OnPageReceived(response_->Page());
}

FeedCardsBucket::~FeedCardsBucket() { Dispose(); }

void FeedCardsBucket::RequestNextPage() {
    if (isDisposed_ || State().IsLoading()) return;
    // Loading is set before the loader runs: a loader that answers during Subscribe then clears
    // the flag last, instead of having it set again after the answer.
    status_.SetValueAndForceNotify(State().WithIsLoading(true).WithError(nullptr));
    rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> page;
    try {
        page = pageLoader_->LoadPage(response_, State().CurrentPage() + 1);
    } catch (...) {
        OnPageFailed(std::current_exception());
        return;
    }
    AddTo(page.Subscribe([this](const std::shared_ptr<LoadFeedCardsPageResponse>& received) { OnPageReceived(received); },
                         [this](std::exception_ptr error) { OnPageFailed(error); }),
          requests_);
}

void FeedCardsBucket::OnPageReceived(const std::shared_ptr<LoadFeedCardsPageResponse>& page) {
    if (isDisposed_) return;
    if (!page) {
        status_.SetValue(State().WithIsLoading(false));
        return;
    }
    auto state = State().WithIsLoading(false).WithCurrentPage(State().CurrentPage() + 1).WithTotalCards(page->TotalCards);
    if (page->TotalCards < 1 || page->IsLastPage || page->Cards.empty()) state = state.WithLastPage(true);
    for (const auto& card : page->Cards) {
        if (!card) continue;
        // The insert reports whether the id is new: for arriving ids A, B, A only A and B are
        // appended.
        if (listed_.insert(card->Uuid()).second) cards_->push_back(card->Uuid());
    }
    status_.SetValueAndForceNotify(state.WithCards(cards_));
}

void FeedCardsBucket::OnPageFailed(std::exception_ptr error) {
    if (isDisposed_) return;
    Log::Warning("The page {} of the feed {} failed: {}", State().CurrentPage() + 1, response_->Uuid().ToString(),
                 Log::Describe(error));
    // CurrentPage is not advanced here, so if page 4 fails after page 3, the next request asks for
    // page 4 again.
    AddTo(rx::Timer(kErrorHoldSeconds).Subscribe([this, error](const int64_t&) {
        if (isDisposed_) return;
        status_.SetValueAndForceNotify(State().WithError(error).WithIsLoading(false));
    }),
          requests_);
}

void FeedCardsBucket::DoReset(const std::shared_ptr<LoadFeedCardsPageResponse>& page) {
    if (isDisposed_) return;
    // Cancelled first, so that neither a page nor a held-back failure from before the reset can
    // land in the emptied bucket.
    requests_.Clear();
    cards_->clear();
    listed_.clear();
    status_.SetValueAndForceNotify(FeedCardsBucketState().WithCards(cards_));
    if (page) OnPageReceived(page);
}

void FeedCardsBucket::Dispose() {
    if (isDisposed_) return;
    // Set before the teardown, so a handler reached during it returns at once, and the
    // destructor's call after an explicit Dispose does nothing.
    isDisposed_ = true;
    requests_.Dispose();
    commandSubscriptions_.Dispose();
    loadNextPage_.Dispose();
    reset_.Dispose();
    status_.Dispose();
    cards_->clear();
    listed_.clear();
}

}  // namespace korvan
