#pragma once
// Whether this app can open the space behind a card, judged from the card alone (its space
// version against the newest format the runtime shows), before the space itself is fetched.

#include <optional>

#include "backend/records/SpaceCardResponse.h"
#include "core/space/SpaceExceptions.h"

namespace korvan {

struct SpaceCardResponseExtensions {
    // False, with an OUTDATED error "Space requires Core version: <version>", when the card's
    // space version is newer than the supported one; true with no error otherwise.
    static bool IsSpaceSupported(const SpaceCardResponse& card, std::optional<SpaceUnsupportedException>& error);
    static bool IsSpaceSupported(const SpaceCardResponse& card);
    static bool IsSupported(const SpaceCardResponse& card, std::optional<SpaceUnsupportedException>& error) {
        return IsSpaceSupported(card, error);
    }
    static bool IsSupported(const SpaceCardResponse& card) { return IsSpaceSupported(card); }
};

}  // namespace korvan
