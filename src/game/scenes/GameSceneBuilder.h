#pragma once

#include "enemies/ObjectPooler.h"
#include "game/levels/WorldData.h"

#include <vector>

namespace clawline {

class Scene;
class SceneNode;

/// The game scene, as a scene editor would lay it out. Loaded again for every stage, retry and
/// skip.
class GameSceneBuilder final {
public:
    GameSceneBuilder() = delete;

    static constexpr const char* SCENE_NAME = "Game";
    /// Where the camera rig rides relative to the firing point: behind, above, looking down +z.
    static constexpr float RIG_BACK = 3.2f;
    static constexpr float RIG_UP = 1.4f;
    static constexpr float RIG_PITCH = 12.0f;
    /// Health bars in the pool: more than the enemies with health of any stage, since a spawn
    /// past the last takes the first back.
    static constexpr int HEALTHBARS = 8;
    /// Rockets in flight never end, so the pool takes the oldest back: enough that a rocket
    /// still on its way to the player is not the one taken.
    static constexpr int ROCKETS = 8;
    static constexpr int EXPLOSIONS = 4;
    /// Bombs the menu's button drops; a bought bomb past the last takes the first back.
    static constexpr int BOMBS = 4;
    /// Under every view, so a bar never covers a button.
    static constexpr int HEALTHBAR_SORT_ORDER = 1;

    /// The whole scene over the catalogue read from the assets folder.
    static void Build(Scene& scene);
    /// The whole scene over a given catalogue: the playfield, the views and the app's state
    /// machine, which enters the menu on its first frame.
    static void Build(Scene& scene, const std::vector<WorldData>& worlds);
    /// What play stands on, without views or state machine: the level catalogue, the game
    /// manager with its stage, the claw with its camera rig, the light, and the object pool
    /// with its health bars.
    static void BuildPlayfield(Scene& scene, const std::vector<WorldData>& worlds);
    /// The object pool's list: what the game spawns, how many of each, where they hang (health
    /// bars on healthbarCanvas, the rest under the pooler).
    static std::vector<ObjectPooler::Pool> Pools(SceneNode* healthbarCanvas);
};

} // namespace clawline
