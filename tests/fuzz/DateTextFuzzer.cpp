#include "FuzzScratch.h"
#include "platform/time/DateText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace clawline;

// The save file's dates are free text; a date read is written in the game's own form, which
// reads back to the same instant.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<std::chrono::sys_seconds> instant = DateText::Parse(text, "fuzz", "/LastLogin");
    if (!instant) return 0;
    Result<std::chrono::sys_seconds> again =
        DateText::Parse(DateText::Format(instant.Value()), "fuzz", "/LastLogin");
    FuzzScratch::Check(again.HasValue() && again.Value() == instant.Value(),
                       "a date changes when written and read back");
    return 0;
}
