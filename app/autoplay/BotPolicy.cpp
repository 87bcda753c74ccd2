#include "autoplay/BotPolicy.h"

namespace clawline {

namespace {

/// Keeps the bot's stream apart from the ad network's, which is also seeded from the run's seed.
constexpr std::uint64_t STREAM = 0xB07'5EED'0001ULL;
constexpr int READ_MIN = 12;
constexpr int READ_MAX = 40;

} // namespace

BotPolicy::BotPolicy(std::uint64_t seed, BotChances chances)
    : _random(seed ^ STREAM), _chances(chances) {}

bool BotPolicy::Draw(float chance) {
    return _random.Value() < chance;
}

bool BotPolicy::WatchOffer(const std::string& view) {
    if (view == "UIViewRetry") return Draw(_chances.Retry);
    if (view == "UIViewSuperRv") return Draw(_chances.SuperLaunch);
    if (view == "UIViewUnlock") return Draw(_chances.Unlock);
    if (view == "UIViewEnd") return Draw(_chances.Multiplier);
    return false;
}

bool BotPolicy::AcceptConsent() {
    return Draw(_chances.Consent);
}

int BotPolicy::ReadingFrames() {
    return _random.Range(READ_MIN, READ_MAX + 1);
}

} // namespace clawline
