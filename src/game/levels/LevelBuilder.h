#pragma once

#include "enemies/EnemyLook.h"
#include "game/levels/LevelDefs.h"
#include "game/levels/SceneryBuilder.h"
#include "platform/scene/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace clawline {

class ButtonPress;
class Scene;
class SceneNode;

/// Turns checked level records into scene nodes: what a scene editor would have laid out. Each kind
/// of thing has one function here, which is where its components are added; LevelKinds names the
/// function of each prop and enemy kind.
class LevelBuilder final {
public:
    /// Ground, walls and what a throw ends on.
    static constexpr int GROUND_LAYER = 0;
    /// What may open the exit door: enemies, grabbables, bombs and box pieces.
    static constexpr int THROWN_LAYER = 9;
    /// Mass of what the claw throws: the throw is an impulse of the launch speed (300..750), so
    /// 20 kg leaves at 15..37 m/s. Much lighter and a throw shoots off out of sight.
    static constexpr float THROWN_MASS = 20;

    /// A button's listeners, bound once the whole level is built (what they name may come
    /// later in the file).
    struct PendingPress {
        Ref<ButtonPress> Button;
        std::vector<PressBinding> Bindings;
    };

    /// What a level's props need of each other while they are built (buttons find movers).
    struct LevelContext {
        const WorldDef* World = nullptr;
        /// Props by their id.
        std::map<std::string, SceneNode*> Named;
        std::vector<PendingPress> Presses;
        /// A death plane is among the level's props.
        bool HasDeathPlane = false;
        /// Scenery and plinths share one material per colour.
        SceneryBuilder::Paints Paints;
    };

    /// Where a level without a death plane of its own gets one: below its floors, wide enough
    /// for anything knocked off them.
    static constexpr Vec3 DEFAULT_DEATH_PLANE_POSITION{0, -8, 10};
    static constexpr Vec3 DEFAULT_DEATH_PLANE_SIZE{60, 1, 60};

    /// A stage under parent (or at the root): a StageData root with a LevelData per level, the boss
    /// in the last level. Components are created once the whole stage is in place.
    static SceneNode& BuildStage(Scene& scene, SceneNode* parent, const StageDef& stage,
                                 const WorldDef& world);
    /// The world's scenery, positioned relative to the returned root.
    static SceneNode& BuildBackground(Scene& scene, SceneNode* parent, const WorldDef& world);

    static SceneNode& BuildLevel(Scene& scene, SceneNode& stageRoot, const LevelDef& level,
                                 int index, const WorldDef& world);
    static SceneNode& BuildExit(Scene& scene, SceneNode& levelRoot, const ExitDef& exit);
    /// An enemy of any kind, through its kind's builder.
    static SceneNode& BuildEnemy(Scene& scene, SceneNode& levelRoot, const EnemyDef& enemy);
    /// A prop of any kind: a node named after the kind and placed, then the kind's builder.
    static SceneNode& BuildProp(Scene& scene, SceneNode& parent, const PropDef& prop,
                                LevelContext& context);

    // The builder of each kind, named by its row in LevelKinds.

    /// Every enemy kind: the figure built in code in its kind's colour and gear, with what the
    /// record has it carry, behaving as the record says.
    static SceneNode& BuildFigure(Scene& scene, SceneNode& levelRoot, const EnemyDef& enemy);
    /// How a record's enemy looks: its kind's name, colour and gear, its own scale and what it
    /// carries.
    static EnemyLook EnemyLookOf(const EnemyDef& enemy);

    static void BuildPullPoint(Scene& scene, SceneNode& node, const PropDef& prop,
                               LevelContext& context);
    static void BuildGrabbable(Scene& scene, SceneNode& node, const PropDef& prop,
                               LevelContext& context);
    static void BuildBomb(Scene& scene, SceneNode& node, const PropDef& prop,
                          LevelContext& context);
    static void BuildBox(Scene& scene, SceneNode& node, const PropDef& prop, LevelContext& context);
    static void BuildButton(Scene& scene, SceneNode& node, const PropDef& prop,
                            LevelContext& context);
    static void BuildMover(Scene& scene, SceneNode& node, const PropDef& prop,
                           LevelContext& context);
    static void BuildDeathPlane(Scene& scene, SceneNode& node, const PropDef& prop,
                                LevelContext& context);
    static void BuildWall(Scene& scene, SceneNode& node, const PropDef& prop,
                          LevelContext& context);
    static void BuildFloor(Scene& scene, SceneNode& node, const PropDef& prop,
                           LevelContext& context);
    static void BuildEnemyExit(Scene& scene, SceneNode& node, const PropDef& prop,
                               LevelContext& context);
    static void BuildLoopDisable(Scene& scene, SceneNode& node, const PropDef& prop,
                                 LevelContext& context);
    static void BuildObjectSwap(Scene& scene, SceneNode& node, const PropDef& prop,
                                LevelContext& context);
    static void BuildScenery(Scene& scene, SceneNode& node, const PropDef& prop,
                             LevelContext& context);
};

} // namespace clawline
