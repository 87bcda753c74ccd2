#pragma once

namespace clawline {

/// The remotely configured pacing values the game reads.
struct RemoteConfigs {
    /// 1 shows app-open ads; 0 (the default until the remote value arrives) does not.
    int appOpenAds = 0;
};

// Stand-in until remote configuration lands: the defaults, never updated.
class ConfigManager final {
public:
    static inline RemoteConfigs Configs;
};

} // namespace clawline
