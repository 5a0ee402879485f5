/*
 * Boxes the live particles in the object's local space and turns that box into world space;
 * without a system or particles, a default box is used.
 */
#include "spots/particles/ParticleSystemRenderer.h"

#include <algorithm>

namespace korvan {

Bounds ParticleSystemRenderer::WorldBounds() const {
    auto system = GetComponent<engine::ParticleSystem>();
    if (!system) return ToWorld(Bounds());
    const auto particles = system->GetParticles();
    if (particles.empty()) return ToWorld(Bounds());
    Vector3 low(particles.front().position), high(particles.front().position);
    for (const auto& particle : particles) {
        // Half the size goes on each side: size 2 adds 1. Negative sizes count as 0.
        const Vector3 half(0.5f * std::max(particle.startSize, 0.0f));
        low = glm::min(low, particle.position - half);
        high = glm::max(high, particle.position + half);
    }
    Bounds local;
    local.SetMinMax(low, high);
    return ToWorld(local);
}

}  // namespace korvan
