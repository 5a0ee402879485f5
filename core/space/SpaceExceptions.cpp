/*
 * Builds the message of an unsupported-space error and names its reasons.
 */
#include "core/space/SpaceExceptions.h"

namespace korvan {

// The base is built before reason_, so the message uses the parameter; OUTDATED ends it with "not
// supported: OUTDATED".
SpaceUnsupportedException::SpaceUnsupportedException(Reasons reason)
    : std::runtime_error("The space is not supported: " + ToString(reason)), reason_(reason) {}

std::string ToString(SpaceUnsupportedException::Reasons reason) {
    using R = SpaceUnsupportedException::Reasons;
    switch (reason) {
        case R::UNKNOWN: return "UNKNOWN";
        case R::OUTDATED: return "OUTDATED";
        case R::IMAGETRACKING_REQUIRED: return "IMAGETRACKING_REQUIRED";
        case R::ASSETS_VALIDATION_FAILED: return "ASSETS_VALIDATION_FAILED";
        case R::MICROPHONE_REQUIRED: return "MICROPHONE_REQUIRED";
        case R::UNSUPPORTED_SPOTS: return "UNSUPPORTED_SPOTS";
    }
    // Reached only by a value cast from outside the enum: 9 gives "9".
    return std::to_string(static_cast<int>(reason));
}

}  // namespace korvan
