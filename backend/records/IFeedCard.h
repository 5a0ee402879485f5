#pragma once
// A card: a feed item of one of the kinds that the "contentType" number names.

#include <cstdint>

#include "backend/records/IFeedContent.h"

namespace korvan {

class IFeedCard : public IFeedContent {
public:
    virtual std::int32_t ContentType() const = 0;
};

}  // namespace korvan
