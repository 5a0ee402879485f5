/*
 * Hashes the hit results from the same fields their equality compares, so equal results get equal
 * hashes, and copies camera test entries into the application's own type.
 */
#include "core/hit-testing/HitTestResult.h"

#include <cstdint>
#include <functional>

namespace korvan {

namespace {

std::uint32_t HashOf(float value) { return static_cast<std::uint32_t>(std::hash<float>{}(value)); }

std::uint32_t HashOf(const Vector3& value) {
    std::uint32_t hash = HashOf(value.x);
    hash = hash * 397u ^ HashOf(value.y);
    return hash * 397u ^ HashOf(value.z);
}

std::uint32_t HashOf(const Guid& value) { return static_cast<std::uint32_t>(std::hash<Guid>{}(value)); }

}  // namespace

std::size_t HitTestResult::Hash() const {
    std::uint32_t hash = HashOf(Uuid);
    hash = hash * 397u ^ HashOf(Origin);
    hash = hash * 397u ^ HashOf(EstimatedDistance);
    hash = hash * 397u ^ HashOf(EstimatedPoint);
    return hash;
}

// Origin and Point stay out because equality ignores them; adding them would give equal results
// different hashes.
std::size_t KorvanRaycastHitResult::Hash() const { return HashOf(Uuid) * 397u ^ HashOf(Distance); }

std::vector<KorvanCameraTestResult::Spot> KorvanCameraTestResult::Spots() const {
    // A list given at construction wins; otherwise the internal list is copied as it is now.
    if (own_) return *own_;
    std::vector<Spot> spots;
    if (!internal_) return spots;
    spots.reserve(internal_->size());
    for (const auto& entry : *internal_) spots.push_back(Spot{entry.Uuid, entry.ScreenFillPercentage});
    return spots;
}

}  // namespace korvan
