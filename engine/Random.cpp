// PCG32 and the shared generator built on it.
#include "engine/Random.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// Produces the program's random numbers from one generator, created on first use, that every
// Random method reaches through Shared(). Each draw advances that single state, so a seeded
// sequence repeats only if the calls also repeat in the same order and number. Integer ranges go
// through NextBelow; floats and points go through UnitInterval.
constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr double UINT32_SPAN = 4294967295.0;

Pcg32& Shared() {
    static Pcg32 generator(0, Random::STREAM);
    return generator;
}

// Uniform in [0, 1] with 32 bits of resolution.
double UnitInterval() { return Shared().Next() / UINT32_SPAN; }

}  // namespace

// Stepping once before and once after adding the seed mixes it into the state before the first
// output is taken.
Pcg32::Pcg32(uint64_t seed, uint64_t stream) : state_(0), increment_((stream << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
}

uint32_t Pcg32::Next() {
    const uint64_t old = state_;
    state_ = old * MULTIPLIER + increment_;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask turns a rotation of 0 into a left shift by 0; a shift by 32 would be undefined.
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

uint32_t Pcg32::NextBelow(uint32_t bound) {
    if (bound == 0) return 0;
    // Values below 2^32 mod bound would make the low residues more likely; skip them.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t value = Next();
        // With bound 6 the threshold is 4: values 0 to 3 are drawn again, and the 4294967292
        // values left divide evenly among six residues.
        if (value >= threshold) return value % bound;
    }
}

void Random::Seed(uint64_t seed) { Shared() = Pcg32(seed, STREAM); }

uint64_t Random::SeedFromClock() {
    uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                    (static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 17u);
    // splitmix64 finaliser, so close clock readings give unrelated seeds.
    seed += 0x9e3779b97f4a7c15ULL;
    seed = (seed ^ (seed >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    seed = (seed ^ (seed >> 27u)) * 0x94d049bb133111ebULL;
    seed ^= seed >> 31u;
    Seed(seed);
    return seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference may not fit an int. Range(-2, 3) has span 5, so
    // results run from -2 to 2.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Shared().NextBelow(span));
}

float Random::Range(float min, float maxInclusive) {
    const double value = min + UnitInterval() * (static_cast<double>(maxInclusive) - min);
    // Rounding to float could step just outside the bounds.
    return std::clamp(static_cast<float>(value), std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float Random::Value() { return static_cast<float>(UnitInterval()); }

glm::vec2 Random::InsideUnitCircle() {
    // A point outside the circle is dropped and drawn again, so the number of draws used varies,
    // in pairs.
    for (;;) {
        const double x = UnitInterval() * 2 - 1;
        const double y = UnitInterval() * 2 - 1;
        if (x * x + y * y <= 1) return {static_cast<float>(x), static_cast<float>(y)};
    }
}

uint32_t Random::NextUInt() { return Shared().Next(); }

Pcg32 Random::State() { return Shared(); }

void Random::SetState(const Pcg32& state) { Shared() = state; }

}  // namespace engine
