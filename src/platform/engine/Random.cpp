/*
 * Keeps one random sequence for the whole program in four static words. Every draw moves it one
 * step, so the order of calls decides the results, and an engine reset starts it again from seed
 * 0.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

uint32_t Random::s0, Random::s1, Random::s2, Random::s3;

namespace {
const bool registered = (Engine::OnReset([] { Random::InitState(0); }), true);
}

void Random::InitState(int seed) {
    s0 = static_cast<uint32_t>(seed);
    // The + 1 keeps the state from being all zero, where Next would return 0 for ever: seed 0
    // gives s1 = 1.
    s1 = s0 * 1812433253u + 1;
    s2 = s1 * 1812433253u + 1;
    s3 = s2 * 1812433253u + 1;
}

uint32_t Random::Next() {
    uint32_t t = s0 ^ (s0 << 11);
    s0 = s1;
    s1 = s2;
    s2 = s3;
    s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
    return s3;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without a draw, so an empty range leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(Next() % span);
}

float Random::value() {
    return static_cast<float>(Next() & 0x7fffff) / static_cast<float>(0x7fffff);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}
