#pragma once
// Two questions the viewer, the editor and the downloads ask about a space: whether a load error
// means the space needs a pincode, and whether the space has a required anchor image. (The runtime
// core's korvan::SpaceUtility converts poses; this one is the app's.) Stateless.

#include <exception>
#include <memory>

#include "core/data/SpaceResponse.h"
#include "core/space/KorvanSpace.h"

namespace korvan::app {

class SpaceUtility {
public:
    // A backend error (KorvanBackendException or derived) with status 403; false for none.
    static bool IsSpaceRequiresPincodeException(const std::exception_ptr& error);
    // Any spot record is an augmented image marked required; false without data.
    static bool HasRequiredAnchor(const KorvanSpace& space);
    static bool HasRequiredAnchor(const std::shared_ptr<SpaceResponse>& spaceData);
};

}  // namespace korvan::app
