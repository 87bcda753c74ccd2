#pragma once

#include <string_view>

namespace clawline {

/// Deepest bracket nesting of a JSON text, strings skipped. Worked out before parsing, so a
/// damaged or hostile file cannot make the parser recurse into something absurd.
int JsonNestingDepth(std::string_view text);

} // namespace clawline
