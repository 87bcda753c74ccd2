#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace clawline {

class EnemyController;
class LevelData;

/// On a stage's root: its levels in play order (the last holds the boss) and the boss.
class StageData final : public Component {
public:
    std::vector<Ref<LevelData>> Levels;
    Ref<EnemyController> Boss;

    int LevelCount() const { return static_cast<int>(Levels.size()); }
    /// The level at index, or null when the index is outside the stage.
    LevelData* Level(int index) const {
        return index >= 0 && index < LevelCount() ? Levels[static_cast<std::size_t>(index)].Get()
                                                  : nullptr;
    }
};

} // namespace clawline
