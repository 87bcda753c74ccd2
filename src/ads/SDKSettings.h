#pragma once

#include <string>

namespace clawline {

// Stand-in until the ad settings record lands with the ad manager: only the attribution app
// tokens, which the analytics start-up reads. The record's asset will fill them.
class SDKSettings final {
public:
    /// The loaded record.
    static SDKSettings Settings;

    std::string AdjustAndroidToken;
    std::string AdjustIOSToken;
    std::string CNAdjustIOSToken;

    /// The token of this build (the Android one).
    const std::string& AdjustToken() const { return Settings.AdjustAndroidToken; }
};

inline SDKSettings SDKSettings::Settings;

} // namespace clawline
