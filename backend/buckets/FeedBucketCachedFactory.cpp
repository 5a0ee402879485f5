/*
 * Gives callers that ask for the same feed one common bucket. The constructor fills shared_ once;
 * Create looks there by type, then in the repository, and makes a bucket only when both miss.
 * Clear touches the shared buckets and leaves the repository's alone.
 */
#include "backend/buckets/FeedBucketCachedFactory.h"

#include <stdexcept>

#include "backend/records/FeedResponse.h"

namespace korvan {

FeedBucketCachedFactory::FeedBucketCachedFactory(std::shared_ptr<FeedBucketRepository> bucketRepository,
                                                 std::shared_ptr<FeedResponseRepository> feedResponseRepository,
                                                 std::shared_ptr<FeedCardsBucket::Factory> genericFactory)
    : bucketRepository_(std::move(bucketRepository)), genericFactory_(std::move(genericFactory)) {
    for (const auto type : {FeedTypes::Bookmarks, FeedTypes::History, FeedTypes::Likes, FeedTypes::SubscribedCreators,
                            FeedTypes::MySpaces, FeedTypes::Subscriptions, FeedTypes::MyUserStories,
                            FeedTypes::UserStoryLikes}) {
        // The id is new for each factory, so Create matches these feeds by type: two History feeds
        // with different ids get the same bucket.
        auto feed = std::make_shared<FeedResponse>(ToString(type), Guid::NewGuid(), type);
        feedResponseRepository->RegisterOverrideType(feed);
        shared_[type] = genericFactory_->Create(feed);
    }
}

std::shared_ptr<FeedCardsBucket> FeedBucketCachedFactory::Create(std::shared_ptr<IFeedResponse> feed) {
    if (!feed) throw std::logic_error("feed cannot be null");
    if (const auto found = shared_.find(feed->Type()); found != shared_.end()) return found->second;
    std::shared_ptr<FeedCardsBucket> bucket;
    if (!bucketRepository_->TryGet(feed, bucket)) bucket = genericFactory_->Create(feed);
    bucketRepository_->Add(bucket);
    return bucket;
}

void FeedBucketCachedFactory::Clear() {
    // Resets the buckets in place, so pointers handed out earlier still refer to the ones in use.
    for (const auto& [type, bucket] : shared_) bucket->Reset().Execute(nullptr);
}

}  // namespace korvan
