#pragma once
// A feed: a titled, typed list of cards handed out one page at a time. Feeds and categories are
// both feeds; the feed repository keeps one record per feed (see FeedResponseKey).

#include <memory>
#include <string>

#include "backend/records/FeedTypes.h"
#include "backend/records/IFeedContent.h"

namespace korvan {

class LoadFeedCardsPageResponse;

class IFeedResponse : public IFeedContent {
public:
    virtual const std::string& Title() const = 0;
    virtual FeedTypes Type() const = 0;
    // The first page, when the backend sent one with the feed; none otherwise.
    virtual const std::shared_ptr<LoadFeedCardsPageResponse>& Page() const = 0;
};

}  // namespace korvan
