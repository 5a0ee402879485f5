/*
 * Derives numbers by hashing instead of advancing a state: Bits mixes seed, index and channel, and
 * Unit and Range build on it. RandomSeed stands apart and draws from std::random_device.
 */
#include "platform/engine/Random.h"

#include <random>
#include <stdexcept>

namespace korvan::engine {

namespace {

// The finaliser of SplitMix64: every input bit reaches every output bit.
uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

uint32_t SeededRandom::Bits(uint32_t index, uint32_t channel) const {
    // Seed and index fill separate halves, so different pairs never share a key: seed 1 with index
    // 2 gives 0x0000000100000002.
    const uint64_t key = (static_cast<uint64_t>(seed_) << 32) | index;
    return static_cast<uint32_t>(Mix(Mix(key) ^ (static_cast<uint64_t>(channel) * 0xD6E8FEB86659FD93ull)) >> 32);
}

float SeededRandom::Unit(uint32_t index, uint32_t channel) const {
    // 24 bits: exactly representable in a float, so the result stays below 1.
    return static_cast<float>(Bits(index, channel) >> 8) * (1.0f / 16777216.0f);
}

float SeededRandom::Range(uint32_t index, uint32_t channel, float min, float max) const {
    return min + (max - min) * Unit(index, channel);
}

uint32_t RandomSeed(uint32_t min, uint32_t max) {
    if (min > max) throw std::invalid_argument("RandomSeed: min is above max");
    std::random_device source;
    const uint64_t value = (static_cast<uint64_t>(source()) << 32) | source();
    // Needs 64 bits: the full range has 2^32 values, which would wrap to 0 in 32 bits and make the
    // modulo divide by zero.
    const uint64_t span = static_cast<uint64_t>(max) - min + 1;
    return static_cast<uint32_t>(min + value % span);
}

}  // namespace korvan::engine
