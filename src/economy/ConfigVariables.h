#pragma once

#include <cstdint>
#include <string>

namespace clawline {

/// The remotely configured values the game reads, with the defaults that hold until (and
/// unless) the remote configuration or its cache brings others.
struct ConfigVariables {
    /// The publisher's name for the test group this device is in; only written to the log.
    std::string ab_experiment_name;
    /// Seconds after an interstitial closes before the next may show.
    std::int32_t interstitialTimer = 0;
    /// Only written to the log.
    std::int32_t rvInterstitialTimer = 0;
    /// Only written to the log.
    std::int32_t interstitialStartTime = 0;
    /// No interstitial before this total level. Never read remotely: the first levels stay
    /// free of interstitials whatever a server says.
    std::int32_t interstitialStartLevel = 3;
    /// 1 asks for an adaptive banner.
    std::int32_t adaptiveBanner = 1;
    /// 1 shows app-open ads; 0 does not.
    std::int32_t appOpenAds = 0;
};

} // namespace clawline
