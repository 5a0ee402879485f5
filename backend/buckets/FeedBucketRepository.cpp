/*
 * Adds null checks to the keyed bucket store and uses a flag raised during Clear to tell a full
 * clear, which disposes the buckets, from a single removal, which does not.
 */
#include "backend/buckets/FeedBucketRepository.h"

#include <stdexcept>

#include "backend/repositories/RepositoryImpl.h"

namespace korvan {

template class Repository<std::shared_ptr<IFeedResponse>, FeedCardsBucket, FeedResponseKeyHash, FeedResponseKeyEqual>;

FeedBucketRepository::~FeedBucketRepository() = default;

void FeedBucketRepository::Clear() {
    clearing_ = true;
    try {
        Repository::Clear();
    } catch (...) {
        // Lowered on failure too: left raised, it would make a later single removal dispose a
        // bucket that others may still hold.
        clearing_ = false;
        throw;
    }
    clearing_ = false;
}

void FeedBucketRepository::Dispose() { Clear(); }

void FeedBucketRepository::ValidateKeyAndThrow(const std::shared_ptr<IFeedResponse>& key) const {
    if (!key) throw std::logic_error("bucket's feed response cannot be null");
}

void FeedBucketRepository::ValidateValueAndThrow(const Record& value) const {
    if (!value) throw std::logic_error("bucket cannot be null");
    ValidateKeyAndThrow(value->Response());
}

void FeedBucketRepository::OnValueRemoved(const Record& value) {
    if (clearing_) value->Dispose();
}

}  // namespace korvan
