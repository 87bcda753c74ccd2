#pragma once

#include <iosfwd>

namespace clawline {

/// Reads every level file of the assets folder and prints each problem found, one per line; true
/// when there is none (`clawline --validate-levels`).
bool ValidateLevels(std::ostream& out);

} // namespace clawline
