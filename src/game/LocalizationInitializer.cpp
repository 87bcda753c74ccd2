#include "game/LocalizationInitializer.h"

#include "game/Assets.h"
#include "platform/core/Log.h"
#include "platform/services/Strings.h"
#include "platform/storage/AtomicFile.h"

namespace clawline {

void LocalizationInitializer::Init() {
    using TavrinLocalization::Strings;
    std::string source = "strings";
    if (StringsAsset.empty()) {
        std::filesystem::path path = Assets::Folder() / "strings" / "strings.tsv";
        source = path.string();
        if (auto text = AtomicFile::Read(path))
            StringsAsset = std::move(*text);
        else
            Log::Errorf("Strings file {} is missing; texts show their keys", source);
    }
    Strings::ParseStringsFile(StringsAsset, source);
    Strings::SetLanguage(LanguageOverride.empty() ? Strings::SystemLanguage() : LanguageOverride);
}

} // namespace clawline
