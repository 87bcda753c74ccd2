#include "FuzzScratch.h"
#include "services/SoundSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace clawline;

// A settings file gives settings (with a problem per bad key) or an error, never a throw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<SoundSettings> settings = SoundSettings::Parse(text, "fuzz.json");
    FuzzScratch::Check(settings.HasValue() || !settings.Errors().empty(),
                       "no settings and no error");
    return 0;
}
