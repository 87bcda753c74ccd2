#include "platform/core/RandomStream.h"

namespace clawline {

namespace {
constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t INCREMENT = 1442695040888963407ULL;
} // namespace

void RandomStream::Reset(std::uint64_t seed) {
    _seed = seed;
    _state = 0;
    NextUInt();
    _state += seed;
    NextUInt();
}

std::uint32_t RandomStream::NextUInt() {
    std::uint64_t old = _state;
    _state = old * MULTIPLIER + INCREMENT;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for a game and costs one step.
    std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32u;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

} // namespace clawline
