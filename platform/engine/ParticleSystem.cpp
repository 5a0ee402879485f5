/*
 * Computes particles on demand from a seed, the elapsed time and a list of emission segments, so
 * none is stored between frames. Starting a run opens a segment at the start delay; Advance then
 * moves the clock, opens another segment when the rate has changed, and stops the system once
 * emission is over and nothing is alive. Counting and listing both walk the segments through
 * ForEachAlive, which works out each birth from its index. The stopped state goes with an empty
 * segment list, so the two must change together.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"

namespace korvan::engine {

namespace {

constexpr double kOpen = std::numeric_limits<double>::infinity();

// The random channels of a particle's properties.
enum Channel : uint32_t { kLifetime = 1, kSpeed, kSize, kDirectionZ, kDirectionAngle };

// Keyed by index and channel rather than by call order, so skipping a particle or a constant value
// leaves the other draws as they were.
float Draw(const SeededRandom& random, uint64_t index, Channel channel, const MinMaxValue& value) {
    if (value.min == value.max) return value.min;
    return random.Range(static_cast<uint32_t>(index), channel, value.min, value.max);
}

}  // namespace

// The `self` flag makes `action` run on this system even when the child search leaves it out, and
// not a second time when it is found.
template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    bool self = false;
    for (auto& system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        self = self || system.Get() == this;
        action(*system);
    }
    if (!self) action(*this);
}

// With the automatic seed on, the next StartFresh replaces the value set here.
void ParticleSystem::SetRandomSeed(uint32_t seed) {
    if (state_ != PlayState::Stopped)
        throw std::logic_error("ParticleSystem: the random seed can only be set while the system is stopped");
    seed_ = seed;
}

void ParticleSystem::StartFresh() {
    if (useAutoRandomSeed_) seed_ = engine::RandomSeed();
    elapsed_ = 0;
    segments_.clear();
    clearedBelow_ = 0;
    state_ = PlayState::Playing;
    OpenSegment(main_.startDelay);
}

void ParticleSystem::ToStopped() {
    state_ = PlayState::Stopped;
    elapsed_ = 0;
    segments_.clear();
    clearedBelow_ = 0;
}

double ParticleSystem::EffectiveRate() const { return emission_.enabled ? std::max(0.0f, emission_.rateOverTime) : 0.0; }

// Indices run on across segments: after 2 seconds at a rate of 10, births 0 to 19 are taken and
// the next segment begins at index 20. The old segment is closed first because its end bounds
// BornBy(kOpen).
void ParticleSystem::OpenSegment(double at) {
    uint64_t first = 0;
    if (!segments_.empty()) {
        CloseSegment(at);
        first = BornBy(kOpen);
    }
    segments_.push_back({first, at, kOpen, EffectiveRate()});
}

void ParticleSystem::CloseSegment(double at) {
    // Closing only ever shortens a segment. Closed during the start delay, say at 0.5 with a start
    // of 1, it ends at 1 and holds no births.
    if (!segments_.empty() && segments_.back().end > at) segments_.back().end = std::max(at, segments_.back().start);
}

double ParticleSystem::EmissionEnd() const {
    return main_.looping ? kOpen : static_cast<double>(main_.startDelay) + main_.duration;
}

uint64_t ParticleSystem::BornBy(double time) const {
    const double until = std::min(time, EmissionEnd());
    uint64_t born = 0;
    for (const auto& segment : segments_) {
        const double stop = std::min(until, segment.end);
        if (segment.rate <= 0 || stop <= segment.start) continue;
        // Births at start + (j + 0.5) / rate up to `stop`, the end exclusive for closed segments.
        const double span = (stop - segment.start) * segment.rate + 0.5;
        // At a rate of 10, 0.3 seconds give floor(3.5) = 3 births, at 0.05, 0.15 and 0.25.
        born = std::max(born, segment.firstIndex + static_cast<uint64_t>(std::floor(span)));
    }
    return born;
}

// Also true during the start delay, as the segment is already open by then.
bool ParticleSystem::IsEmitting() const {
    if (state_ == PlayState::Stopped || segments_.empty() || !emission_.enabled) return false;
    return segments_.back().end == kOpen && elapsed_ < EmissionEnd();
}

float ParticleSystem::Time() const {
    const double since = elapsed_ - main_.startDelay;
    if (since <= 0) return 0;
    // With a delay of 1 and a duration of 5, 13 elapsed seconds give 12 mod 5 = 2. The lower bound
    // keeps the divisor above zero.
    if (main_.looping) return static_cast<float>(std::fmod(since, std::max(main_.duration, 0.0001f)));
    return static_cast<float>(std::min(since, static_cast<double>(main_.duration)));
}

float ParticleSystem::MaxLifetime() const { return std::max(main_.startLifetime.min, main_.startLifetime.max); }

template <typename F>
void ParticleSystem::ForEachAlive(F&& visit) const {
    if (state_ == PlayState::Stopped) return;
    const SeededRandom random(seed_);
    const double oldest = elapsed_ - MaxLifetime();
    const double emissionEnd = EmissionEnd();
    // At most maxParticles alive: the oldest, as births are visited in order.
    int room = std::max(main_.maxParticles, 0);
    for (const auto& segment : segments_) {
        if (room == 0) return;
        if (segment.rate <= 0) continue;
        const double stop = std::min({elapsed_, segment.end, emissionEnd});
        if (stop <= segment.start) continue;
        const uint64_t count = static_cast<uint64_t>(std::floor((stop - segment.start) * segment.rate + 0.5));
        // Only births after `oldest` can still be alive.
        const double skip = std::floor((oldest - segment.start) * segment.rate - 0.5);
        // This may begin one birth early, which the age test below drops: with 8 seconds elapsed,
        // a longest lifetime of 5, a rate of 10 and a start of 0, skip is floor(29.5) = 29, a
        // particle born at 2.95 and now aged 5.05.
        uint64_t j = skip > 0 ? static_cast<uint64_t>(skip) : 0;
        for (; j < count; ++j) {
            const uint64_t index = segment.firstIndex + j;
            // Cleared particles are passed over without using up room.
            if (index < clearedBelow_) continue;
            const double birth = segment.start + (static_cast<double>(j) + 0.5) / segment.rate;
            const double age = elapsed_ - birth;
            const float lifetime = Draw(random, index, kLifetime, main_.startLifetime);
            if (age < 0 || age >= lifetime) continue;
            visit(index, age, lifetime, random);
            if (--room == 0) return;
        }
    }
}

int ParticleSystem::ParticleCount() const {
    int count = 0;
    ForEachAlive([&count](uint64_t, double, float, const SeededRandom&) { ++count; });
    return count;
}

std::vector<Particle> ParticleSystem::GetParticles() const {
    std::vector<Particle> particles;
    ForEachAlive([&](uint64_t index, double age, float lifetime, const SeededRandom& random) {
        const float z = random.Range(static_cast<uint32_t>(index), kDirectionZ, -1.0f, 1.0f);
        const float angle = random.Range(static_cast<uint32_t>(index), kDirectionAngle, 0.0f, 6.28318530718f);
        // A uniform z with a uniform angle spreads directions evenly over the sphere; z = 0.6
        // gives a radius of 0.8.
        const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vector3 direction(radius * std::cos(angle), radius * std::sin(angle), z);
        Particle particle;
        particle.velocity = direction * Draw(random, index, kSpeed, main_.startSpeed);
        particle.position = particle.velocity * static_cast<float>(age);
        particle.startLifetime = lifetime;
        particle.remainingLifetime = lifetime - static_cast<float>(age);
        particle.startSize = Draw(random, index, kSize, main_.startSize);
        particle.randomSeed = static_cast<uint32_t>(index);
        particles.push_back(particle);
    });
    return particles;
}

void ParticleSystem::SetTime(float seconds) {
    if (state_ == PlayState::Stopped) return;
    const PlayState keep = state_;
    const bool autoSeed = useAutoRandomSeed_;
    // Keeps StartFresh from drawing a new seed, so the particles at the new time belong to the
    // same run.
    useAutoRandomSeed_ = false;
    StartFresh();
    useAutoRandomSeed_ = autoSeed;
    Advance(static_cast<double>(main_.startDelay) + std::max(0.0f, seconds));
    if (state_ != PlayState::Stopped) state_ = keep;
}

void ParticleSystem::Advance(double seconds) {
    // Checked before the clock moves, so a new rate covers the whole of this step. The later of
    // the two times keeps a change made during the start delay from cutting the delay short.
    if (!segments_.empty() && segments_.back().end == kOpen && segments_.back().rate != EffectiveRate())
        OpenSegment(std::max(elapsed_, segments_.back().start));
    elapsed_ += std::max(0.0, seconds);
    // A system that will emit no more ends once its last particle has gone.
    const bool emissionOver = segments_.empty() || segments_.back().end != kOpen || elapsed_ >= EmissionEnd();
    // A looping system whose rate is zero still has an open segment, so it stays in its state and
    // can resume when the rate rises.
    if (emissionOver && ParticleCount() == 0) ToStopped();
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        system.touched_ = true;
        switch (system.state_) {
            case PlayState::Stopped: system.StartFresh(); break;
            case PlayState::Paused: system.state_ = PlayState::Playing; break;
            case PlayState::Playing: break;
        }
        // Reached after a stop that left particles alive: emission resumes in a new segment while
        // the old particles fly on.
        if (!system.segments_.empty() && system.segments_.back().end != kOpen)
            system.OpenSegment(std::max(system.elapsed_, static_cast<double>(system.main_.startDelay)));
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        system.touched_ = true;
        if (system.state_ == PlayState::Playing) system.state_ = PlayState::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& system) {
        system.touched_ = true;
        if (system.state_ == PlayState::Stopped) return;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            system.ToStopped();
            return;
        }
        system.CloseSegment(system.elapsed_);
        // Ends the run at once when nothing is alive; a paused system would otherwise wait for an
        // Advance that Step does not give it.
        if (system.ParticleCount() == 0) system.ToStopped();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Raises the lowest index still shown; births and their numbering go on unchanged.
    ForEach(withChildren, [](ParticleSystem& system) { system.clearedBelow_ = system.BornBy(system.elapsed_); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForEach(withChildren, [seconds, restart](ParticleSystem& system) {
        system.touched_ = true;
        // Going through the stopped state makes the next line start afresh, with a new seed if
        // that is automatic.
        if (restart) system.ToStopped();
        if (system.state_ == PlayState::Stopped) system.StartFresh();
        system.Advance(seconds);
        if (system.state_ != PlayState::Stopped) system.state_ = PlayState::Paused;
    });
}

void ParticleSystem::Step(float seconds) {
    // Only this path applies the simulation speed; Simulate and SetTime take their seconds as
    // given.
    if (state_ == PlayState::Playing) Advance(static_cast<double>(seconds) * main_.simulationSpeed);
}

void ParticleSystem::Start() {
    // Plays this system alone, so that children keep to their own playOnAwake setting.
    if (main_.playOnAwake && !touched_) Play(false);
}

void ParticleSystem::Update() { Step(static_cast<float>(Runtime::Current().DeltaTime())); }

}  // namespace korvan::engine
