#pragma once

#include "game/Singleton.h"
#include "game/WorldData.h"

#include <vector>

namespace clawline {

/// Holds the level catalogue: the worlds in play order.
class LevelManager final : public Singleton<LevelManager> {
public:
    std::vector<WorldData> Worlds;
};

} // namespace clawline
