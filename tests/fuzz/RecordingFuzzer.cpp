#include "FuzzScratch.h"
#include "platform/automation/InputRecording.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

using namespace clawline;

// A recording gives its frames or an error; one it gives, written out again, reads back to the
// same text, so a replay of a replayed file cannot drift.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<InputRecording> recording = InputRecording::Parse(text, "fuzz.rec");
    if (!recording) return 0;
    std::ostringstream written;
    recording.Value().Write(written);
    Result<InputRecording> again = InputRecording::Parse(written.str(), "again.rec");
    FuzzScratch::Check(again.HasValue(), "a recording the reader gave does not read back");
    std::ostringstream rewritten;
    again.Value().Write(rewritten);
    FuzzScratch::Check(rewritten.str() == written.str(), "a recording changes when read back");
    return 0;
}
