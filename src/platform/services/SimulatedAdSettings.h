#pragma once

#include "platform/core/Result.h"
#include "platform/services/AdNetwork.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace clawline {

/// How the desktop's simulated ad network behaves: assets/settings/ads.json, then `--ads`
/// (`fill=0.8,latency=1.5`). The file's keys and the option's are the same names. Chances are
/// 0..1 and drawn from a stream seeded from the game's seed, so a run replays.
struct SimulatedAdSettings {
    /// A file far larger than a dozen numbers is not a settings file.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr int MAX_NESTING = 8;

    /// "init": seconds from Initialize to the answer.
    float InitSeconds = 0.3f;
    /// "fill": chance that a load finds an ad.
    float Fill = 1.0f;
    /// "latency": seconds from a load (or a banner refresh) to its answer, filled or not.
    float Latency = 1.0f;
    /// "fail": chance that a ready ad fails to display.
    float Fail = 0.0f;
    /// "reward": chance that a rewarded video watched to the end pays.
    float Reward = 1.0f;
    /// "revenue": US dollars each impression pays.
    double Revenue = 0.012;
    /// "interstitial": seconds an interstitial runs.
    float InterstitialSeconds = 5.0f;
    /// "rewarded": seconds a rewarded video runs before it pays.
    float RewardedSeconds = 15.0f;
    /// "closeAfter": seconds before the close button shows.
    float CloseAfter = 5.0f;
    /// "bannerRefresh": seconds a banner ad stays before the next one (a new impression).
    float BannerRefresh = 30.0f;
    /// "consent": the consent situation the network reports ("Applies", "DoesNotApply",
    /// "Unknown"); the desktop plays a player to whom the consent rules apply.
    ConsentDialogState Consent = ConsentDialogState::Applies;

    /// The settings of a JSON text over the defaults; each bad or unknown key is a problem
    /// beside the settings, which keep the default for it. Text that is no JSON object is an error.
    static Result<SimulatedAdSettings> Parse(std::string_view text, std::string_view source);
    /// Reads the file (a regular file of at most MAX_FILE_BYTES).
    static Result<SimulatedAdSettings> Load(const std::filesystem::path& file);
    /// `key=value,key=value` over these settings. Any bad pair fails the whole text, since a
    /// person typed it and should hear at once what was not taken.
    Result<SimulatedAdSettings> WithOverrides(std::string_view overrides) const;
};

} // namespace clawline
