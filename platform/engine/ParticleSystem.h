#pragma once
// The particle system: particles emitted at a steady rate from the system's origin, each flying
// in its own direction at its own speed until its lifetime ends, stepped by the frame clock.
//
// The particles are a pure function of the random seed and the emission history: particle k takes
// its lifetime, speed, size and direction from (seed, k) through our own generator, and is born at
// a time fixed by the emission rate. So the same seed and time give the same particles on every
// machine, and Simulate(t) equals stepping to t (up to the rounding of the summed frame times).

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace korvan::engine {

// A value drawn per particle between min and max (a constant when they are equal).
struct MinMaxValue {
    MinMaxValue(float constant = 0) : min(constant), max(constant) {}
    MinMaxValue(float low, float high) : min(low), max(high) {}
    float min;
    float max;
};

// The frame particles move in once emitted: the system's own, the world, or another transform's.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };
// Which scale applies to the system: its whole hierarchy's, its own, or only its shape's.
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };

class Transform;
class ParticleSystem;

struct ParticleMainModule {
    float duration = 5;           // seconds of one emission cycle
    bool looping = true;          // cycles repeat; else emission ends after one
    float startDelay = 0;         // seconds between playing and the first emission
    MinMaxValue startLifetime = 5;  // seconds
    MinMaxValue startSpeed = 5;     // units per second
    MinMaxValue startSize = 1;      // units
    float simulationSpeed = 1;    // multiplies the frame time
    bool playOnAwake = true;      // plays before the first frame unless played or simulated already
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    Ref<Transform> customSimulationSpace;  // the frame of the Custom space; none means the world
    ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
    int maxParticles = 1000;  // alive at once; the oldest are kept when more would be
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second; a change applies from the moment it is seen
};

// Planes that particles bounce off: each plane is a transform's xz plane, facing its up axis.
struct ParticleCollisionModule {
    bool enabled = false;
    std::vector<Ref<Transform>> planes;
    void AddPlane(Ref<Transform> plane) { planes.push_back(std::move(plane)); }
};

// When a sub-emitter fires.
enum class ParticleSystemSubEmitterType { Birth = 0, Collision = 1, Death = 2, Trigger = 3, Manual = 4 };
// What a sub-emitter's particles take from the particle that fired it (bit flags).
enum ParticleSystemSubEmitterProperties : int {
    InheritNothing = 0,
    InheritColor = 1,
    InheritSize = 2,
    InheritRotation = 4,
    InheritLifetime = 8,
    InheritDuration = 16,
    InheritEverything = 31,
};

struct ParticleSubEmitter {
    Ref<ParticleSystem> system;
    ParticleSystemSubEmitterType type = ParticleSystemSubEmitterType::Birth;
    int properties = InheritNothing;
};

struct ParticleSubEmittersModule {
    bool enabled = false;
    std::vector<ParticleSubEmitter> subEmitters;
    void AddSubEmitter(Ref<ParticleSystem> system, ParticleSystemSubEmitterType type, int properties) {
        subEmitters.push_back({std::move(system), type, properties});
        enabled = true;
    }
};

struct Particle {
    Vector3 position{0.0f};  // local to the system
    Vector3 velocity{0.0f};
    float startLifetime = 0;
    float remainingLifetime = 0;
    float startSize = 0;
    uint32_t randomSeed = 0;  // the particle's index in the system's emission
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// Main thread only. The "with children" operations act on this system and on every particle
// system below its object, inactive ones included.
class ParticleSystem : public Component {
public:
    ParticleMainModule& Main() { return main_; }
    const ParticleMainModule& Main() const { return main_; }
    ParticleEmissionModule& Emission() { return emission_; }
    const ParticleEmissionModule& Emission() const { return emission_; }
    ParticleCollisionModule& Collision() { return collision_; }
    const ParticleCollisionModule& Collision() const { return collision_; }
    ParticleSubEmittersModule& SubEmitters() { return subEmitters_; }
    const ParticleSubEmittersModule& SubEmitters() const { return subEmitters_; }

    // With the automatic seed, every start from the stopped state draws a new seed.
    bool UseAutoRandomSeed() const { return useAutoRandomSeed_; }
    void SetUseAutoRandomSeed(bool value) { useAutoRandomSeed_ = value; }
    uint32_t RandomSeed() const { return seed_; }
    // Only while stopped: fails with std::logic_error otherwise, as the particles alive were made
    // from the old seed.
    void SetRandomSeed(uint32_t seed);

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the particles alive now; emission goes on.
    void Clear(bool withChildren = true);
    // Advances by `seconds` (from a fresh start when `restart`) and leaves the system paused.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool IsPlaying() const { return state_ == PlayState::Playing; }
    bool IsPaused() const { return state_ == PlayState::Paused; }
    bool IsStopped() const { return state_ == PlayState::Stopped; }
    // Not stopped, with emission enabled and still open (not stopped, not past a single cycle).
    bool IsEmitting() const;

    // Seconds into the current cycle, after the start delay.
    float Time() const;
    // Puts a running or paused system `seconds` after its start delay, with the particles a run
    // from the start would have then; the play state stays. A stopped system is left as it is.
    void SetTime(float seconds);
    // Seconds since the start, the delay included.
    double ElapsedTime() const { return elapsed_; }
    int ParticleCount() const;
    std::vector<Particle> GetParticles() const;

    // Advances a playing system by `seconds` of frame time (before the simulation speed); Update
    // does this with the frame's delta time.
    void Step(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    enum class PlayState { Stopped, Playing, Paused };
    // A stretch of emission at one rate; particle firstIndex + j is born at start + (j + 0.5) / rate.
    struct Segment {
        uint64_t firstIndex = 0;
        double start = 0;
        double end = 0;  // exclusive; infinity while open
        double rate = 0;
    };

    template <typename F>
    void ForEach(bool withChildren, F&& action);
    void StartFresh();
    void ToStopped();
    void OpenSegment(double at);
    void CloseSegment(double at);
    double EmissionEnd() const;
    double EffectiveRate() const;
    uint64_t BornBy(double time) const;
    void Advance(double seconds);
    template <typename F>
    void ForEachAlive(F&& visit) const;
    float MaxLifetime() const;

    ParticleMainModule main_;
    ParticleEmissionModule emission_;
    ParticleCollisionModule collision_;
    ParticleSubEmittersModule subEmitters_;
    bool useAutoRandomSeed_ = true;
    uint32_t seed_ = 0;
    PlayState state_ = PlayState::Stopped;
    bool touched_ = false;  // played, stopped or simulated by code: play-on-awake no longer applies
    double elapsed_ = 0;
    std::vector<Segment> segments_;
    uint64_t clearedBelow_ = 0;
};

}  // namespace korvan::engine
