#pragma once
// The spot templates of the types this program builds (code and Unknown spots); the other types'
// templates join as those types are built.

#include <memory>

#include "core/spots/SpotTemplates.h"

namespace korvan {

std::shared_ptr<SpotTemplates> BuiltInSpotTemplates();

}  // namespace korvan
