#pragma once

#include "platform/core/Result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace clawline {

/// The first step every settings file takes: its text, checked for nesting before the parser
/// sees it, parsed, and required to hold one object. Errors name `file` at the root.
class JsonObjectText final {
public:
    static Result<nlohmann::ordered_json> Parse(std::string_view text, const std::string& file,
                                                int maxNesting);
};

} // namespace clawline
