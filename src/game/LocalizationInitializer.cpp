#include "game/LocalizationInitializer.h"

#include "game/Assets.h"
#include "platform/core/Log.h"
#include "platform/services/Strings.h"
#include "platform/storage/FileReader.h"

#include <filesystem>

#include <algorithm>
#include <fmt/ranges.h>

namespace clawline {

void LocalizationInitializer::Init() {
    using TavrinLocalization::Strings;
    std::string source = "strings";
    if (StringsAsset.empty()) {
        std::filesystem::path path = Assets::Folder() / "strings" / "strings.tsv";
        source = path.string();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            Log::Errorf("Strings file {} is missing; texts show their keys", source);
        } else if (Result<std::string> text = FileReader::Read(path, Strings::MAX_FILE_BYTES)) {
            StringsAsset = std::move(text).Value();
        } else {
            Log::Errorf("Strings file {} cannot be used ({}); texts show their keys", source,
                        text.Errors().front().Message);
        }
    }
    Strings::ParseStringsFile(StringsAsset, source);
    if (LanguageOverride.empty()) {
        // A system language the file lacks falls back to English text by text; the player
        // chose nothing, so there is nothing to report.
        Strings::SetLanguage(Strings::SystemLanguage());
        return;
    }
    Strings::SetLanguage(LanguageOverride);
    const std::vector<std::string>& offered = Strings::Languages();
    if (std::find(offered.begin(), offered.end(), Strings::Language()) != offered.end()) return;
    // Asked for by name: a typo must not pass for a choice that silently changed nothing.
    Log::Warningf("[Localization] Language {} is not in {} ({}); texts show in English",
                  LanguageOverride, source, fmt::join(offered, ", "));
    Strings::SetLanguage(Strings::FALLBACK_LANGUAGE);
}

} // namespace clawline
