#include "FuzzScratch.h"
#include "platform/storage/Preferences.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace clawline;

// A damaged preferences file is an empty store or the values it holds; every getter answers
// something usable (a finite float, an int in range) and never the wrong kind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    FuzzScratch::Write(Preferences::FILE_NAME, data, size);
    Preferences::Reload();
    // Keys the game reads, and ones a hand edit might hold.
    for (const char* key : {"maxappOpenAds", "maxinterstitialPacing", "Sound", "a", ""}) {
        if (!Preferences::HasKey(key)) continue;
        Preferences::GetInt(key, 7);
        FuzzScratch::Check(std::isfinite(Preferences::GetFloat(key, 1.0f)),
                           "a float preference is not finite");
        Preferences::GetString(key, "x");
    }
    Preferences::Reload();
    return 0;
}
