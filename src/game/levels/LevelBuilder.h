#pragma once

#include "game/levels/LevelDefs.h"

#include <map>
#include <string>

namespace clawline {

class Scene;
class SceneNode;

/// Turns checked level records into scene nodes: what a scene editor would have laid out. Each kind
/// of thing has one function here, which is where its components are added.
class LevelBuilder final {
public:
    /// Ground, walls and what a throw ends on.
    static constexpr int GROUND_LAYER = 0;
    /// What may open the exit door: enemies, grabbables, bombs and box pieces.
    static constexpr int THROWN_LAYER = 9;

    /// What a level's props need of each other while they are built (buttons find movers).
    struct LevelContext {
        const WorldDef* World = nullptr;
        std::map<std::string, SceneNode*> Movers;
    };

    /// A stage under parent (or at the root): a StageData root with a LevelData per level, the boss
    /// in the last level. Components are created once the whole stage is in place.
    static SceneNode& BuildStage(Scene& scene, SceneNode* parent, const StageDef& stage,
                                 const WorldDef& world);
    /// The world's scenery, positioned relative to the returned root.
    static SceneNode& BuildBackground(Scene& scene, SceneNode* parent, const WorldDef& world);

    static SceneNode& BuildLevel(Scene& scene, SceneNode& stageRoot, const LevelDef& level,
                                 int index, const WorldDef& world);
    static SceneNode& BuildExit(Scene& scene, SceneNode& levelRoot, const ExitDef& exit);
    static SceneNode& BuildEnemy(Scene& scene, SceneNode& levelRoot, const EnemyDef& enemy);
    static SceneNode& BuildProp(Scene& scene, SceneNode& parent, const PropDef& prop,
                                LevelContext& context);
};

} // namespace clawline
