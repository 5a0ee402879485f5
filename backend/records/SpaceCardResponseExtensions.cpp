#include "backend/records/SpaceCardResponseExtensions.h"

#include "core/space/SpaceSupport.h"

namespace korvan {

bool SpaceCardResponseExtensions::IsSpaceSupported(const SpaceCardResponse& card,
                                                   std::optional<SpaceUnsupportedException>& error) {
    error.reset();
    const Version version = card.SpaceVersion();
    if (version > SpaceSupport::SupportedVersion()) {
        error.emplace(SpaceUnsupportedException::Reasons::OUTDATED,
                      "Space requires Core version: " + version.ToString());
        return false;
    }
    return true;
}

bool SpaceCardResponseExtensions::IsSpaceSupported(const SpaceCardResponse& card) {
    std::optional<SpaceUnsupportedException> error;
    return IsSpaceSupported(card, error);
}

}  // namespace korvan
