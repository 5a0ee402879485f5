#pragma once
// The cards of one feed as the user scrolls it: starts from the page that came with the feed,
// loads the following pages one at a time when LoadNextPage executes, and lists the card ids
// once each, in arrival order (the cards themselves are in the card repository). Its state goes
// out on Status for the feed views.
//
// A failed page request keeps Status loading for 2 seconds before it shows the failure in Error,
// so that a view cannot hammer a failing backend; the bucket keeps its cards and a later
// LoadNextPage retries. Reset empties the bucket and starts again, from a given first page or
// from nothing (then the next request asks for page 1).
//
// Owned by whoever made it (the bucket factories); Dispose cancels running requests. Main thread.

#include <memory>
#include <unordered_set>
#include <vector>

#include "backend/buckets/FeedCardsBucketState.h"
#include "backend/buckets/IFeedBucketPageLoader.h"
#include "platform/di/Factory.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

class FeedCardsBucket final : public IDisposable {
public:
    // What pages ask for a bucket of a feed: through the cached factory, so one feed has one
    // bucket (and each personal feed kind one shared bucket).
    class Factory : public di::PlaceholderFactory<FeedCardsBucket, std::shared_ptr<IFeedResponse>> {
    public:
        // Binds the cached factory (as its interfaces and itself, made at once), this factory on
        // top of it, and the plain factory ("generic", for the cached factory only) that makes a
        // new bucket with the bound IFeedBucketPageLoader.
        static void Install(di::DiContainer& container);
    };

    FeedCardsBucket(std::shared_ptr<IFeedResponse> response, std::shared_ptr<IFeedBucketPageLoader> pageLoader);
    ~FeedCardsBucket() override;
    FeedCardsBucket(const FeedCardsBucket&) = delete;
    FeedCardsBucket& operator=(const FeedCardsBucket&) = delete;

    const std::shared_ptr<IFeedResponse>& Response() const { return response_; }
    Guid Uuid() const { return response_->Uuid(); }
    rx::ReadOnlyReactiveProperty<FeedCardsBucketState> Status() const { return status_; }
    // Executable while the state is neither loading nor at the last page.
    const rx::ReactiveCommand<>& LoadNextPage() const { return loadNextPage_; }
    // The first page to start from, or none.
    const rx::ReactiveCommand<std::shared_ptr<LoadFeedCardsPageResponse>>& Reset() const { return reset_; }

    bool IsDisposed() const { return isDisposed_; }
    void Dispose() override;

private:
    void RequestNextPage();
    void OnPageReceived(const std::shared_ptr<LoadFeedCardsPageResponse>& page);
    void OnPageFailed(std::exception_ptr error);
    void DoReset(const std::shared_ptr<LoadFeedCardsPageResponse>& page);
    const FeedCardsBucketState& State() const { return status_.Value(); }

    std::shared_ptr<IFeedResponse> response_;
    std::shared_ptr<IFeedBucketPageLoader> pageLoader_;
    std::shared_ptr<std::vector<Guid>> cards_ = std::make_shared<std::vector<Guid>>();
    std::unordered_set<Guid> listed_;  // the ids in cards_
    rx::ReactiveProperty<FeedCardsBucketState> status_;
    rx::ReactiveCommand<> loadNextPage_;
    rx::ReactiveCommand<std::shared_ptr<LoadFeedCardsPageResponse>> reset_;
    CompositeDisposable commandSubscriptions_;
    CompositeDisposable requests_;  // running page requests and held-back failures
    bool isDisposed_ = false;
};

}  // namespace korvan
