#include "FuzzScratch.h"
#include "platform/automation/AutomationServer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace clawline;

// A request line from a test tool or a stranger on the pipe: an object or a reason, never a
// throw, and nothing nested past the cap gets through.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view line(reinterpret_cast<const char*>(data), size);
    Result<nlohmann::ordered_json> request = AutomationServer::ParseRequest(line);
    if (request) FuzzScratch::Check(request.Value().is_object(), "a request that is no object");
    return 0;
}
