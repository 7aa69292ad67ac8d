// The game's one shared random generator (PCG32), seedable and deterministic across runs.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// PCG32 (O'Neill, "PCG: A Family of Simple Fast Space-Efficient Statistically Good Algorithms for
// Random Number Generation", 2014; the pcg32 / XSH-RR 64/32 member): a 64-bit linear
// congruential state, state = state * 6364136223846793005 + increment, with increment odd
// (it selects the stream), and a 32-bit output made by xorshifting the high bits and rotating by
// the top five bits. Seeding follows the reference pcg32_srandom_r.
class Pcg32 {
public:
    Pcg32(uint64_t seed, uint64_t stream);

    uint32_t Next();
    // Uniform in [0, bound) by rejection (no modulo bias); 0 when bound is 0.
    uint32_t NextBelow(uint32_t bound);

    uint64_t state() const { return state_; }
    uint64_t increment() const { return increment_; }
    friend bool operator==(const Pcg32&, const Pcg32&) = default;

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

// Main thread only. Until seeded, the generator starts from Seed(0); the application seeds it
// from --seed or SeedFromClock() at start, and content may re-seed it.
class Random {
public:
    // The stream constant used by Seed; fixed so a seed means the same sequence everywhere.
    static constexpr uint64_t STREAM = 0xda3e39cb94b95bdbULL;

    static void Seed(uint64_t seed);
    // Seeds from the wall and monotonic clocks; returns the seed so a run can be repeated.
    static uint64_t SeedFromClock();

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float between min and maxInclusive, both included (either order).
    static float Range(float min, float maxInclusive);
    // Uniform in [0, 1], both included.
    static float Value();
    // A uniform point inside (or on) the unit circle.
    static glm::vec2 InsideUnitCircle();
    static uint32_t NextUInt();

    static Pcg32 State();
    static void SetState(const Pcg32& state);
};

}  // namespace engine
