#pragma once
// Whether this client can show a space: the newest space format it reads, and the checks of a
// space record before anything is built from it. The SDK facade and the backend's card checks
// both judge by these.

#include <optional>

#include "core/data/SpaceResponse.h"
#include "core/space/SpaceExceptions.h"
#include "platform/engine/Version.h"

namespace korvan {

struct SpaceSupport {
    // The newest space format this client shows: 1.4.0.
    static const Version& SupportedVersion();

    // Checks, in this order: the space's version (OUTDATED), spot types no longer supported
    // (UNSUPPORTED_SPOTS), spot assets (ASSETS_VALIDATION_FAILED). `error` is none when supported.
    static bool IsSupported(const SpaceResponse& space, std::optional<SpaceUnsupportedException>& error);
};

}  // namespace korvan
