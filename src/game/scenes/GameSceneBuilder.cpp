/*
 * Assembles the scene by hand: nodes are created, components added, and the references between
 * them set straight into public fields. The full build puts up the playfield, then the views, then
 * the state machine, so the state machine is added to a scene that already has both. Inside the
 * playfield the claw comes before what needs it: the camera rig hangs on its node, and the game
 * manager keeps a pointer to its PlayerController.
 */
#include "game/scenes/GameSceneBuilder.h"

#include "enemies/EnemyBuilder.h"
#include "enemies/ObjectPooler.h"
#include "enemies/ThrowableBuilder.h"
#include "game/GameManager.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/ViewsBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraController.h"
#include "player/ClawBuilder.h"
#include "player/PlayerController.h"

namespace clawline {

void GameSceneBuilder::Build(Scene& scene) {
    Build(scene, LevelCatalogue::Worlds());
}

void GameSceneBuilder::Build(Scene& scene, const std::vector<WorldData>& worlds) {
    BuildPlayfield(scene, worlds);
    ViewsBuilder::Build(scene);
    scene.CreateNode("GameStateMgr").AddComponent<GameStateMgr>();
}

void GameSceneBuilder::BuildPlayfield(Scene& scene, const std::vector<WorldData>& worlds) {
    SceneNode& levels = scene.CreateNode("LevelManager");
    levels.AddComponent<LevelManager>().Worlds = worlds;

    SceneNode& player = ClawBuilder::BuildClaw(scene, nullptr);
    // The result is dereferenced at once, so BuildClaw has to return the very node that carries
    // the PlayerController.
    PlayerController& claw = *player.GetComponent<PlayerController>();

    SceneNode& rig = scene.CreateNode("CameraRig", &player);
    rig.SetLocalPosition({0, RIG_UP, -RIG_BACK});
    rig.SetLocalEulerAngles({RIG_PITCH, 0, 0});
    rig.SetTag("MainCamera");
    Camera& camera = rig.AddComponent<Camera>();
    rig.AddComponent<CameraController>().Camera = &camera;

    // One warm sun from above-front-left; each world dresses sky and fog.
    RenderSettings::SetSun(DirectionalLight{});
    RenderSettings::SetFog(true);
    SceneNode& sun = scene.CreateNode("Sun");
    // The direction is read back from the settings, so SetSun has to run first for the node and
    // the light to agree.
    sun.LookAt(RenderSettings::Sun().Direction);

    SceneNode& manager = scene.CreateNode("GameManager");
    manager.AddComponent<GameManager>().Player = &claw;

    // Health bars are drawn on a canvas of their own, under the views, and made in advance.
    SceneNode& bars = scene.CreateNode("Healthbars");
    bars.AddComponent<Canvas>().SortOrder = HEALTHBAR_SORT_ORDER;
    RectTransform::Of(bars).Stretch();
    ObjectPooler& pooler = scene.CreateNode("ObjectPooler").AddComponent<ObjectPooler>();
    // The health bar pool takes the canvas node as its parent, so that node has to exist by now.
    pooler.pools = Pools(&bars);
    // With no physics world the scene is still built, just without the layer set-up.
    if (PhysicsWorld* world = PhysicsWorld::Find()) {
        EnemyBuilder::SetUpLayers(*world);
        ClawBuilder::SetUpLayers(*world);
    }
}

// The builders are passed as functions and not called here; the count beside each sizes its pool.
std::vector<ObjectPooler::Pool> GameSceneBuilder::Pools(SceneNode* healthbarCanvas) {
    return {
        {"Healthbar", EnemyBuilder::BuildHealthbar, HEALTHBARS, healthbarCanvas},
        {"Rocket", ThrowableBuilder::BuildRocket, ROCKETS, nullptr},
        {"Explosion", ThrowableBuilder::BuildExplosion, EXPLOSIONS, nullptr},
        {"Bomb", ThrowableBuilder::BuildBomb, BOMBS, nullptr},
    };
}

} // namespace clawline
