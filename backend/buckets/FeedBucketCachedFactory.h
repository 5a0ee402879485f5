#pragma once
// The bucket factory behind FeedCardsBucket::Factory: one shared bucket for each personal feed
// kind (bookmarks, history, likes, subscribed creators, my spaces, subscriptions, my user stories,
// user story likes), whatever feed object of that kind is asked with, and for every other feed
// the bucket held in the bucket repository, made on first request. Clearing resets the shared
// buckets to empty (they live as long as the factory). Single instance of the app container;
// main thread.

#include <memory>
#include <unordered_map>

#include "backend/buckets/FeedBucketRepository.h"
#include "backend/buckets/FeedCardsBucket.h"
#include "backend/repositories/FeedResponseRepository.h"
#include "platform/di/Inject.h"

namespace korvan {

using IFeedCardsBucketFactory = di::IFactory<FeedCardsBucket, std::shared_ptr<IFeedResponse>>;

class FeedBucketCachedFactory final : public IFeedCardsBucketFactory, public IClearableRepository {
public:
    using Interfaces = di::Interfaces<IFeedCardsBucketFactory, IClearableRepository>;
    using Inject = di::Inject<FeedBucketRepository, FeedResponseRepository, di::Id<FeedCardsBucket::Factory, "generic">>;

    // Makes the shared buckets through `genericFactory` and registers their feeds as the override
    // feeds of their kinds in `feedResponseRepository`.
    FeedBucketCachedFactory(std::shared_ptr<FeedBucketRepository> bucketRepository,
                            std::shared_ptr<FeedResponseRepository> feedResponseRepository,
                            std::shared_ptr<FeedCardsBucket::Factory> genericFactory);

    // Fails with std::logic_error "feed cannot be null" for none.
    std::shared_ptr<FeedCardsBucket> Create(std::shared_ptr<IFeedResponse> feed) override;
    void Clear() override;

private:
    std::shared_ptr<FeedBucketRepository> bucketRepository_;
    std::shared_ptr<FeedCardsBucket::Factory> genericFactory_;
    std::unordered_map<FeedTypes, std::shared_ptr<FeedCardsBucket>> shared_;
};

}  // namespace korvan
