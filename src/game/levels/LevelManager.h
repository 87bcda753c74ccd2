#pragma once

#include "game/levels/WorldData.h"
#include "platform/scene/Singleton.h"

#include <vector>

namespace clawline {

/// Holds the level catalogue: the worlds in play order.
class LevelManager final : public Singleton<LevelManager> {
public:
    std::vector<WorldData> Worlds;
};

} // namespace clawline
