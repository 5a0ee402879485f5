#pragma once
// The buckets of the feeds that are not personal kinds, one per feed (keyed by the bucket's feed,
// see FeedResponseKey). Clearing it, as the feed refresh does, disposes every bucket it held;
// removing a single bucket leaves it alive for whoever still holds it. Refuses a none bucket
// ("bucket cannot be null") and one without a feed ("bucket's feed response cannot be null")
// with std::logic_error. Single instance of the app container; main thread.

#include <memory>

#include "backend/buckets/FeedCardsBucket.h"
#include "backend/records/FeedResponseKey.h"
#include "backend/repositories/IClearableRepository.h"
#include "backend/repositories/Repository.h"
#include "platform/di/Inject.h"

namespace korvan {

extern template class Repository<std::shared_ptr<IFeedResponse>, FeedCardsBucket, FeedResponseKeyHash,
                                 FeedResponseKeyEqual>;

class FeedBucketRepository final
    : public Repository<std::shared_ptr<IFeedResponse>, FeedCardsBucket, FeedResponseKeyHash, FeedResponseKeyEqual>,
      public IClearableRepository,
      public IDisposable {
public:
    using Interfaces = di::Interfaces<IClearableRepository>;

    ~FeedBucketRepository() override;

    void Clear() override;
    // Clears the repository.
    void Dispose() override;

protected:
    void ValidateKeyAndThrow(const std::shared_ptr<IFeedResponse>& key) const override;
    void ValidateValueAndThrow(const Record& value) const override;
    std::shared_ptr<IFeedResponse> GetKeyFromValue(const Record& value) const override { return value->Response(); }
    void OnValueRemoved(const Record& value) override;

private:
    bool clearing_ = false;
};

}  // namespace korvan
