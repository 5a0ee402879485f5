#pragma once
// Anything that hit tests can find: spot models are the hit-testables.

#include "platform/engine/Guid.h"

namespace korvan {

class IHitTestable {
public:
    virtual ~IHitTestable() = default;
    virtual Guid Uuid() const = 0;
};

}  // namespace korvan
