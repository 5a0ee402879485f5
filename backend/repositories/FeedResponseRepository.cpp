/*
 * Chooses the key a feed is stored under: the override of its kind if one is registered, otherwise
 * the feed itself. Register overrides before adding feeds of that kind, because entries already
 * stored are not moved.
 */
#include "backend/repositories/FeedResponseRepository.h"

#include <stdexcept>

#include "backend/repositories/RepositoryImpl.h"

namespace korvan {

template class Repository<std::shared_ptr<IFeedResponse>, IFeedResponse, FeedResponseKeyHash, FeedResponseKeyEqual>;

void FeedResponseRepository::RegisterOverrideType(const std::shared_ptr<IFeedResponse>& feed) {
    ValidateValueAndThrow(feed);
    overrides_[feed->Type()] = feed;
}

void FeedResponseRepository::ValidateKeyAndThrow(const std::shared_ptr<IFeedResponse>& key) const {
    if (!key) throw std::logic_error("content cannot be null");
    if (key->Uuid().IsEmpty()) throw std::logic_error("invalid key");
}

void FeedResponseRepository::ValidateValueAndThrow(const std::shared_ptr<IFeedResponse>& value) const {
    ValidateKeyAndThrow(value);
}

std::shared_ptr<IFeedResponse> FeedResponseRepository::GetKeyFromValue(
    const std::shared_ptr<IFeedResponse>& value) const {
    // With override B for a kind, adding feeds A1 and then A2 of that kind leaves one entry, under
    // B, holding A2. Lookups by key skip this mapping, so they must pass B.
    const auto found = overrides_.find(value->Type());
    return found != overrides_.end() ? found->second : value;
}

}  // namespace korvan
