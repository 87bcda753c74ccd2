#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clawline {

/// The advertising settings record: the mediation service's key, the ad unit identifiers and the
/// attribution app tokens of each build, and the extra parameters the mediation service is
/// started with. It is read from assets/settings/SDKSettings.json before the first scene loads.
/// These are the publisher's identifiers, so nothing here ever writes one to the log.
class SDKSettings final {
public:
    static constexpr std::string_view ASSET_NAME = "SDKSettings";
    /// A record of a dozen short texts; a file far larger is not one.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr int MAX_NESTING = 8;

    /// The loaded record.
    static SDKSettings Settings;

    std::string ApplovinSDKKey;
    /// Show the banner as soon as it is set up.
    bool ShowBannerOnStart = false;
    std::string AndroidInterstitialAdUnitId;
    std::string AndroidRewardedAdUnitId;
    std::string AndroidBannerAdUnitId;
    std::string AndroidAppOpenAdUnitId;
    /// The iOS and China-market iOS builds' units; this build never reads them.
    std::string IOSInterstitialAdUnitId;
    std::string IOSRewardedAdUnitId;
    std::string IOSBannerAdUnitId;
    std::string IOSAppOpenAdUnitId;
    std::string CNInterstitialAdUnitId;
    std::string CNRewardedAdUnitId;
    std::string CNBannerAdUnitId;
    std::string CNAppOpenAdUnitId;
    /// The attribution service's app tokens; only the Android one is read.
    std::string AdjustAndroidToken;
    std::string AdjustIOSToken;
    std::string CNAdjustIOSToken;
    /// Global extra parameters for the mediation service, set in this order before it starts.
    std::vector<std::pair<std::string, std::string>> ExtraParameters;

    /// The units and token this build uses, of the loaded Settings.
    static const std::string& InterstitialAdUnitId() {
        return Settings.AndroidInterstitialAdUnitId;
    }
    static const std::string& RewardedAdUnitId() { return Settings.AndroidRewardedAdUnitId; }
    static const std::string& BannerAdUnitId() { return Settings.AndroidBannerAdUnitId; }
    static const std::string& AppOpenAdUnitId() { return Settings.AndroidAppOpenAdUnitId; }
    static const std::string& AdjustToken() { return Settings.AdjustAndroidToken; }

    /// Loads the settings asset into Settings and logs "SDK Settings Loaded". A broken asset is
    /// logged as an error and leaves an empty record: no ad loads, and the game plays on.
    static void Init();

    /// The record in a JSON text. Each field of the wrong kind, and each unknown key, is a
    /// problem beside the record, which keeps the field empty; text that holds no object is an
    /// error. Messages name the field, never its value.
    static Result<SDKSettings> Parse(std::string_view text, std::string_view source);
    /// Reads the file (a regular file of at most MAX_FILE_BYTES).
    static Result<SDKSettings> Load(const std::filesystem::path& file);
    static std::filesystem::path AssetPath();
};

} // namespace clawline
