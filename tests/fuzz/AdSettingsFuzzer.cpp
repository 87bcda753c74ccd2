#include "FuzzScratch.h"
#include "platform/services/SimulatedAdSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace clawline;

// ads.json, and the same text as the --ads overrides a person types: settings or an error,
// never a throw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<SimulatedAdSettings> settings = SimulatedAdSettings::Parse(text, "fuzz.json");
    FuzzScratch::Check(settings.HasValue() || !settings.Errors().empty(),
                       "no settings and no error");
    SimulatedAdSettings{}.WithOverrides(text);
    return 0;
}
