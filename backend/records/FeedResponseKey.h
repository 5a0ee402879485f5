#pragma once
// Feeds as keys of hashed containers (the feed repository, the bucket cache): a FeedBaseResponse
// is keyed by its (Uuid, Type), any other feed (a category) by the object itself. Equal keys are
// compared in full, never by their hash alone.

#include <cstddef>
#include <memory>

#include "backend/records/IFeedResponse.h"

namespace korvan {

struct FeedResponseKeyHash {
    std::size_t operator()(const IFeedResponse* feed) const;
    std::size_t operator()(const std::shared_ptr<IFeedResponse>& feed) const { return (*this)(feed.get()); }
};

struct FeedResponseKeyEqual {
    bool operator()(const IFeedResponse* x, const IFeedResponse* y) const;
    bool operator()(const std::shared_ptr<IFeedResponse>& x, const std::shared_ptr<IFeedResponse>& y) const {
        return (*this)(x.get(), y.get());
    }
};

}  // namespace korvan
