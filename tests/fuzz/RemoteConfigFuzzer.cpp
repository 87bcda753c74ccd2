#include "FuzzScratch.h"
#include "platform/services/DesktopRemoteVariables.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace clawline;

// The remote server's answer is hostile until read: values or an error, never a throw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<DesktopRemoteVariables::Values> values =
        DesktopRemoteVariables::Parse(text, "fuzz.json");
    FuzzScratch::Check(values.HasValue() || !values.Errors().empty(), "no values and no error");
    return 0;
}
