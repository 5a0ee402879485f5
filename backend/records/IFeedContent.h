#pragma once
// What every card, feed, company and user record has: the id it is stored and found under.

#include "platform/engine/Guid.h"

namespace korvan {

class IFeedContent {
public:
    virtual ~IFeedContent() = default;
    virtual Guid Uuid() const = 0;
};

}  // namespace korvan
