#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace clawline {

/// Hands the strings asset to the localization service once, at start-up.
class LocalizationInitializer final : public Component {
public:
    /// System languages the strings asset covers (informational; the service picks the language).
    std::vector<std::string> availableLanguages;
    /// The strings file's text; empty means "read assets/strings/strings.tsv".
    std::string StringsAsset;
    /// Language to use instead of the system locale (`--lang`); empty for the system's.
    static inline std::string LanguageOverride;

    void Init();
};

} // namespace clawline
