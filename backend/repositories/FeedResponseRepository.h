#pragma once
// One record per feed, keyed by the feed (FeedResponseKey: a feed by its id and kind, a category
// by the object). A kind may have an override feed: every feed of that kind is then stored under
// the override, so the latest record the backend sent of a personal feed (bookmarks, likes, ...)
// is found with the app's one shared feed of that kind. Refuses a none feed ("content cannot be
// null") and a feed with an empty id ("invalid key") with std::logic_error. Not emptied by the
// feed refresh. Single instance of the app container; main thread.

#include <memory>
#include <unordered_map>

#include "backend/records/FeedResponseKey.h"
#include "backend/records/IFeedResponse.h"
#include "backend/repositories/Repository.h"

namespace korvan {

extern template class Repository<std::shared_ptr<IFeedResponse>, IFeedResponse, FeedResponseKeyHash,
                                 FeedResponseKeyEqual>;

class FeedResponseRepository final
    : public Repository<std::shared_ptr<IFeedResponse>, IFeedResponse, FeedResponseKeyHash, FeedResponseKeyEqual> {
public:
    // Makes `feed` the override feed of its kind, replacing an earlier one.
    void RegisterOverrideType(const std::shared_ptr<IFeedResponse>& feed);

protected:
    void ValidateKeyAndThrow(const std::shared_ptr<IFeedResponse>& key) const override;
    void ValidateValueAndThrow(const std::shared_ptr<IFeedResponse>& value) const override;
    std::shared_ptr<IFeedResponse> GetKeyFromValue(const std::shared_ptr<IFeedResponse>& value) const override;

private:
    std::unordered_map<FeedTypes, std::shared_ptr<IFeedResponse>> overrides_;
};

}  // namespace korvan
