/*
 * Routes every draw through one shared generator, so the order of calls decides what each caller
 * gets.
 */
#include "platform/core/Random.h"

#include "platform/core/RandomStream.h"

#include <cmath>

namespace clawline {

namespace {

// Built on first use, so draws made before SetSeed() follow DEFAULT_SEED.
RandomStream& Gen() {
    static RandomStream gen(Random::DEFAULT_SEED);
    return gen;
}

} // namespace

void Random::SetSeed(std::uint64_t seed) {
    Gen().Reset(seed);
}
std::uint64_t Random::Seed() {
    return Gen().Seed();
}
std::uint64_t Random::State() {
    return Gen().State();
}
std::uint32_t Random::NextUInt() {
    return Gen().NextUInt();
}

int Random::Range(int min, int max) {
    return Gen().Range(min, max);
}

float Random::Value() {
    return Gen().Value();
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

// Rejects cube points outside the ball, which keeps the density even. Each try costs three draws,
// taken in x, y, z order because braces evaluate left to right.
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
        // Points very near the centre are redrawn, since dividing by a tiny length would magnify
        // rounding errors.
        if (len > 1e-4f) return p * (1.0f / len);
    }
}

} // namespace clawline
