/*
 * Judges a space record by its version and its spots, and stops at the first failed check, so the
 * caller gets one reason at most.
 */
#include "core/space/SpaceSupport.h"

#include <typeinfo>

#include "core/data/UnsupportedSpotResponse.h"

namespace korvan {

const Version& SpaceSupport::SupportedVersion() {
    static const Version version(1, 4, 0);
    return version;
}

bool SpaceSupport::IsSupported(const SpaceResponse& space, std::optional<SpaceUnsupportedException>& error) {
    using Reasons = SpaceUnsupportedException::Reasons;
    error.reset();
    const Version version = space.Version();
    // Only newer versions fail: 1.4.0 passes, 1.4.1 does not.
    if (version > SupportedVersion()) {
        error.emplace(Reasons::OUTDATED, "Space requires Core version: " + version.ToString());
        return false;
    }
    for (const auto& spot : space.Spots) {
        if (!spot) continue;
        const auto& record = *spot;
        // typeid on the reference compares the exact runtime type; a derived class would not
        // match.
        if (typeid(record) == typeid(UnsupportedSpotResponse)) {
            error.emplace(Reasons::UNSUPPORTED_SPOTS, "One or more spot (types) aren't supported anymore");
            return false;
        }
    }
    // A separate loop, so an unsupported type late in the list is reported before bad assets of an
    // earlier spot.
    for (const auto& spot : space.Spots) {
        if (spot && !spot->ValidateAssets()) {
            error.emplace(Reasons::ASSETS_VALIDATION_FAILED, "Space is missing or contains invalid assets");
            return false;
        }
    }
    return true;
}

}  // namespace korvan
