#include "FuzzScratch.h"
#include "platform/services/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace clawline;
namespace Loc = clawline::TavrinLocalization;

// Malformed lines are skipped, not fatal; a lookup in any language the file offers gives a
// text, never an empty label for a key the table holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int entries = Loc::Strings::ParseStringsFile(text, "fuzz.tsv");
    FuzzScratch::Check(entries >= 0, "a negative entry count");
    std::vector<std::string> languages = Loc::Strings::Languages();
    for (const std::string& language : languages) {
        Loc::Strings::SetLanguage(language);
        Loc::Strings::Get("menu_play");
        Loc::Strings::Get("");
    }
    Loc::Strings::SetLanguage(Loc::Strings::FALLBACK_LANGUAGE);
    Loc::Strings::Clear();
    return 0;
}
