#pragma once
// The container names types in its messages with the engine's readable type names.

#include "platform/engine/TypeName.h"

namespace korvan::di {
using korvan::TypeName;
}  // namespace korvan::di
