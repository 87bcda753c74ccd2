#include "platform/core/Random.h"

#include <cmath>

namespace clawline {

namespace {

constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t INCREMENT = 1442695040888963407ULL;

struct Generator {
    std::uint64_t Seed = Random::DEFAULT_SEED;
    std::uint64_t State = 0;

    void Reset(std::uint64_t seed) {
        Seed = seed;
        State = 0;
        Next();
        State += seed;
        Next();
    }

    std::uint32_t Next() {
        std::uint64_t old = State;
        State = old * MULTIPLIER + INCREMENT;
        auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
    }
};

Generator& Gen() {
    static Generator gen = [] {
        Generator g;
        g.Reset(Random::DEFAULT_SEED);
        return g;
    }();
    return gen;
}

} // namespace

void Random::SetSeed(std::uint64_t seed) {
    Gen().Reset(seed);
}
std::uint64_t Random::Seed() {
    return Gen().Seed;
}
std::uint64_t Random::State() {
    return Gen().State;
}
std::uint32_t Random::NextUInt() {
    return Gen().Next();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for a game and costs one step.
    std::uint64_t r = (static_cast<std::uint64_t>(Gen().Next()) * span) >> 32u;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Gen().Next() >> 8u) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float len = p.Length();
        if (len > 1e-4f) return p * (1.0f / len);
    }
}

} // namespace clawline
