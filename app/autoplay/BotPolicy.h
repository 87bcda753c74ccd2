#pragma once

#include "platform/core/RandomStream.h"

#include <cstdint>
#include <string>

namespace clawline {

/// Chances of the bot saying yes, 0..1.
struct BotChances {
    float Retry = 0.6f;
    float Multiplier = 0.5f;
    float SuperLaunch = 0.5f;
    float Unlock = 0.5f;
    float Consent = 0.5f;
};

/// The bot's choices where a player would choose: whether to watch a video for an offer, what
/// to answer the consent dialog, how long to look at a view before pressing. Drawn from a
/// stream of its own, seeded from the run's seed, so the game's random sequence is untouched
/// and the same seed makes the same choices.
class BotPolicy final {
public:
    explicit BotPolicy(std::uint64_t seed, BotChances chances = BotChances());

    /// Watch the video the offer asks for ("UIViewRetry", "UIViewSuperRv", "UIViewUnlock",
    /// "UIViewEnd" for the multiplier)?
    bool WatchOffer(const std::string& view);
    bool AcceptConsent();
    /// Frames to read a view before pressing one of its buttons: a short, human pause.
    int ReadingFrames();

private:
    bool Draw(float chance);

    RandomStream _random;
    BotChances _chances;
};

} // namespace clawline
