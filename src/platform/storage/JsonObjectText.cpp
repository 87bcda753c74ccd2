/*
 * Turns a file's text into a JSON object or a single error, with three checks in a fixed order:
 * nesting depth, valid JSON, object at the root.
 */
#include "platform/storage/JsonObjectText.h"

#include "platform/storage/JsonNesting.h"

#include <fmt/format.h>

namespace clawline {

Result<nlohmann::ordered_json> JsonObjectText::Parse(std::string_view text, const std::string& file,
                                                     int maxNesting) {
    if (int depth = JsonNestingDepth(text); depth > maxNesting)
        return DataError(
            file, "",
            fmt::format("the file nests {} levels deep, more than {}", depth, maxNesting));
    // With exceptions off, bad syntax comes back as a discarded value, so that is tested before
    // the type.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) return DataError(file, "", "the file is not valid JSON");
    if (!json.is_object()) return DataError(file, "", "the file does not hold an object");
    return json;
}

} // namespace clawline
