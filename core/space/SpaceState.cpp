/*
 * Looks up a spot's entry in a space state and maps the state to JSON.
 */
#include "core/space/SpaceState.h"

#include "platform/json/JsonFields.h"

namespace korvan {

std::shared_ptr<SpotStateBase> SpaceState::GetSpotState(const std::string& uuid) const {
    if (!Spots) return nullptr;
    // Linear search that passes over null entries.
    for (const auto& spot : *Spots) {
        if (spot && spot->Uuid == uuid) return spot;
    }
    return nullptr;
}

void SpaceState::Describe(JsonFields<SpaceState>& fields) {
    // Timestamp is left out, so it isn't serialized.
    fields("id", &SpaceState::Uuid);
    fields("spots", &SpaceState::Spots);
}

}  // namespace korvan
