#pragma once
// The spot types this program builds (code and Unknown spots): their templates and state classes.
// The other types join here as they are built, each setting its template and registering its
// state classes.

#include <memory>

#include "core/spots/SpotTemplates.h"

namespace korvan {

std::shared_ptr<SpotTemplates> BuiltInSpotTemplates();

}  // namespace korvan
