#pragma once
// Emptiness of guids. Pure, any thread.

#include "platform/engine/Guid.h"

namespace korvan {

struct GuidExtensions {
    static bool IsEmpty(const Guid& guid) { return guid.IsEmpty(); }
    static bool IsNotEmpty(const Guid& guid) { return !guid.IsEmpty(); }
};

}  // namespace korvan
