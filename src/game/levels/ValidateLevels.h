#pragma once

#include "enemies/ObjectPooler.h"

#include <iosfwd>
#include <vector>

namespace clawline {

/// Reads every level file of the assets folder and prints each problem found, one per line; true
/// when there is none (`clawline --validate-levels`). The game scene's object pools are checked
/// with them: the levels' rockets, explosions and bombs come from there.
bool ValidateLevels(std::ostream& out);
/// As above, with the pools given.
bool ValidateLevels(std::ostream& out, const std::vector<ObjectPooler::Pool>& pools);

} // namespace clawline
