#pragma once
// Rigidbody: puts a scene object under the simulation, moved by gravity, contacts and impulses.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace korvan::physics {

namespace detail {
class World;
struct BodySlot;
}  // namespace detail

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Bits that lock a body's motion along or around world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

// Every setting of a body, in the order scripts read and write them.
struct RigidbodySettings {
    float angularDrag = 0.05f;  // slows rotation: per second, angular velocity *= 1 / (1 + angularDrag * dt)
    float mass = 1.0f;          // kilograms; more than 0
    bool isKinematic = false;   // moved only by its transform; pushes others, is never pushed
    Vector3 centerOfMass{0.0f};  // local position the body turns around
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;  // other than Discrete: swept, so fast bodies do not tunnel
    RigidbodyConstraints constraints = RigidbodyConstraints::None;                   // locked world axes
    float drag = 0.0f;             // slows motion like angularDrag does rotation
    bool freezeRotation = false;   // no rotation at all, whatever the constraints say
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;  // kept for callers; poses are written at each step
    float maxAngularVelocity = 7.0f;            // radians per second; faster rotation is clamped
    float maxDepenetrationVelocity = 1e32f;     // m/s; the most speed gained from pushing out of overlaps
    bool useGravity = true;                     // falls under the world's gravity
    Vector3 velocity{0.0f};                     // m/s, world space
    Vector3 angularVelocity{0.0f};              // radians per second, world space
};

// Main-thread only. Simulated while enabled on an active object, from the next physics step on;
// the colliders of its own object and of the objects below it (down to another body) give its
// shape (a body without a collider is a point mass that touches nothing). After each step a moving body's transform holds the simulated pose; setting
// the transform from code moves the body there at the next step.
class Rigidbody final : public engine::CopyableComponent<Rigidbody> {
public:
    Rigidbody() = default;
    // The copy carries the settings, not the motion state.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    RigidbodySettings Settings() const;
    // A mass of 0 or less, or a non-finite number, fails with std::invalid_argument naming it.
    void ApplySettings(const RigidbodySettings& settings);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // Changes the momentum by `impulse` (N·s, world space) through the centre of mass.
    void AddImpulse(const Vector3& impulse);
    // Changes the angular momentum by `torque` (N·m·s) about the body's own axes.
    void AddRelativeTorqueImpulse(const Vector3& torque);

    // A sleeping body is at rest and costs nothing until something touches, pushes or moves it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World;

    RigidbodySettings settings_;
    bool sleepRequested_ = false;
    Vector3 pendingTorque_{0.0f};  // local torque impulse waiting for the first step
    detail::BodySlot* slot_ = nullptr;  // while registered with the world
};

}  // namespace korvan::physics
