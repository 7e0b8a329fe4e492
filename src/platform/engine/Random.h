#pragma once
#include <cstdint>

// The engine's one random generator (xorshift128). Seed it with InitState for repeatable runs.
class Random {
public:
    static void InitState(int seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();

private:
    static uint32_t Next();
    static uint32_t s0, s1, s2, s3;
};
