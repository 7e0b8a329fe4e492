#pragma once
#include <cstdint>

// A small seeded generator (SplitMix64) whose output is the same on every compiler, so generated
// content and measured win rates depend on the seed alone.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Integer in [0, bound); 0 when bound <= 0.
    int Below(int bound) { return bound <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(bound)); }
    // Integer in [low, high].
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t state;
};

// Mixes values into one seed, so each (seed, level, attempt) gets its own stream.
inline uint64_t MixSeed(uint64_t a, uint64_t b) {
    Rng rng(a ^ (b * 0xD1B54A32D192ED03ull));
    return rng.Next();
}
