#pragma once
// Loads one page of a feed's cards for a bucket. The app's default maps each feed kind to its
// endpoint; pages that list cards of their own (downloads, for one) build buckets with theirs.

#include <memory>

#include "backend/records/IFeedResponse.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "platform/rx/Observable.h"

namespace korvan {

class IFeedBucketPageLoader {
public:
    virtual ~IFeedBucketPageLoader() = default;
    // Page `page` (from 1) of `response`: one page and completion, or a failure.
    virtual rx::Observable<std::shared_ptr<LoadFeedCardsPageResponse>> LoadPage(
        const std::shared_ptr<IFeedResponse>& response, int page) = 0;
};

}  // namespace korvan
