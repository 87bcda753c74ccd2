/*
 * Sets up two still scenes for judging enemies by eye, one with a row of whole figures and one
 * with a grid of heads. Both go through the same steps: Stage resets the render settings, Viewer
 * places the main camera, and Record makes the level record that LevelBuilder turns into an enemy.
 * The enemies are thus built by the level builder itself, so a change there shows here too.
 */
#include "enemies/EnemyContactSheet.h"

#include "enemies/EnemyController.h"
#include "enemies/FaceExpressionHandler.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelKinds.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

#include <string>

namespace clawline {

namespace {

// The render settings are static and outlive a scene, so the reset comes first; after the setters
// it would wipe out the sky, sun and fog chosen here.
void Stage(Scene& scene, bool floor) {
    RenderSettings::Reset();
    RenderSettings::SetSkybox(
        Material::SkyGradient(ColorRGBA::FromHex(0x6FB7F2FF), ColorRGBA::FromHex(0xDDEFFBFF)));
    RenderSettings::SetSun(DirectionalLight{});
    RenderSettings::SetFog(false);
    if (!floor) return;
    SceneNode& ground = scene.CreateNode("Floor");
    // Half of the 0.5 thickness below zero puts the top of the slab at y = 0, where the figures'
    // feet stand.
    ground.SetLocalPosition({0, -0.25f, 10});
    ground.SetLocalScale({40, 0.5f, 40});
    ground.AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Box),
                                      Material::Create(ColorRGBA::FromHex(0xE8D49AFF)));
}

SceneNode& Viewer(Scene& scene, Vec3 at, Vec3 euler) {
    SceneNode& camera = scene.CreateNode("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetLocalPosition(at);
    camera.SetLocalEulerAngles(euler);
    camera.AddComponent<Camera>();
    return camera;
}

/// A record of the kind as a level file with only a position gives it.
EnemyDef Record(EnemyKind kind, Vec3 position) {
    EnemyDef def = LevelKinds::Of(kind).Defaults;
    // Set after the defaults are copied, so the record names the requested kind whatever the
    // defaults hold.
    def.Kind = kind;
    def.Position = position;
    return def;
}

} // namespace

void EnemyContactSheet::BuildKinds(Scene& scene) {
    Stage(scene, true);
    // As the game camera rides: 3.2 m behind and 1.4 m above a firing point 1.5 m up.
    Viewer(scene, {0, 2.9f, -3.2f}, {12, 0, 0});
    SceneNode& level = scene.CreateNode("Level");
    const EnemyKind kinds[] = {EnemyKind::Walker,       EnemyKind::Puncher,   EnemyKind::Runner,
                               EnemyKind::ShieldBearer, EnemyKind::Rocketeer, EnemyKind::Friend,
                               EnemyKind::Boss};
    // Centres run -5.6, -3.8, -2.0, -0.2, 1.6, 3.4 and then 5.8: the wider step after the friend
    // makes room for the boss, so the friend must stay next to last.
    float x = -5.6f;
    for (EnemyKind kind : kinds) {
        EnemyDef def = Record(kind, {x, 0, kind == EnemyKind::Boss ? 9.0f : 8.0f});
        def.Crown = kind == EnemyKind::Boss;
        LevelBuilder::BuildEnemy(scene, level, def);
        x += kind == EnemyKind::Friend ? 2.4f : 1.8f;
    }
}

void EnemyContactSheet::BuildFaces(Scene& scene) {
    Stage(scene, false);
    Viewer(scene, {0, 1.56f, -3.9f}, {0, 0, 0});
    SceneNode& level = scene.CreateNode("Level");
    constexpr int COLUMNS = 4;
    // None ends the enum and serves as the count, so an expression added before it gets a head of
    // its own.
    for (int i = 0; i < static_cast<int>(EFaceAnimName::None); ++i) {
        int row = i / COLUMNS;
        int column = i % COLUMNS;
        // Columns lie at x = -1.5 to 1.5 and rows go down from y = 0.95, one unit apart; face 6 is
        // row 1, column 2, at (0.5, -0.05).
        EnemyDef def = Record(EnemyKind::Walker, {(static_cast<float>(column) - 1.5f) * 1.0f,
                                                  0.95f - static_cast<float>(row) * 1.0f, 0});
        def.StartingFace = static_cast<EFaceAnimName>(i);
        SceneNode& enemy = LevelBuilder::BuildEnemy(scene, level, def);
        enemy.SetName(std::string(FaceAnimName(def.StartingFace)));
        // Heads only, or each row's bodies would stand in front of the faces below.
        SceneNode& head = *enemy.GetComponent<EnemyController>()->Face->Node().Parent();
        for (MeshRenderer* renderer : enemy.GetComponentsInChildren<MeshRenderer>())
            if (!renderer->Node().IsChildOf(head)) renderer->SetEnabled(false);
    }
}

} // namespace clawline
