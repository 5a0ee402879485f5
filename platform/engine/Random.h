#pragma once
// Random numbers for simulations that must agree on every machine: a small generator of our own,
// so that one seed gives the same sequence whatever the standard library (its distributions are
// not specified bit for bit).

#include <cstdint>

namespace korvan::engine {

// A counter-based generator: the value for (seed, index, channel) is a pure function, so a
// simulation can draw the properties of its k-th item without drawing those before it.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : seed_(seed) {}

    uint32_t Seed() const { return seed_; }
    uint32_t Bits(uint32_t index, uint32_t channel) const;
    // In [0, 1).
    float Unit(uint32_t index, uint32_t channel) const;
    // In [min, max); min when they are equal.
    float Range(uint32_t index, uint32_t channel, float min, float max) const;

private:
    uint32_t seed_;
};

// A seed from the operating system's random source, in [min, max] (inclusive). Any thread.
uint32_t RandomSeed(uint32_t min = 0, uint32_t max = 0xFFFFFFFFu);

}  // namespace korvan::engine
