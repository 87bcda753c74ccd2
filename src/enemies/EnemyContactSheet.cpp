#include "enemies/EnemyContactSheet.h"

#include "enemies/EnemyAI.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyKinds.h"
#include "enemies/FaceExpressionHandler.h"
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

void Stage(Scene& scene, bool floor) {
    RenderSettings::Reset();
    RenderSettings::SetSkybox(
        Material::SkyGradient(ColorRGBA::FromHex(0x6FB7F2FF), ColorRGBA::FromHex(0xDDEFFBFF)));
    RenderSettings::SetSun(DirectionalLight{});
    RenderSettings::SetFog(false);
    if (!floor) return;
    SceneNode& ground = scene.CreateNode("Floor");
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

} // namespace

void EnemyContactSheet::BuildKinds(Scene& scene) {
    Stage(scene, true);
    // As the game camera rides: 3.2 m behind and 1.4 m above a firing point 1.5 m up.
    Viewer(scene, {0, 2.9f, -3.2f}, {12, 0, 0});
    struct Slot {
        EnemyKind Kind;
        Vec3 At;
    };
    const Slot slots[] = {
        {EnemyKind::Walker, {-5.6f, 0, 8}},   {EnemyKind::Puncher, {-3.9f, 0, 8}},
        {EnemyKind::Runner, {-2.2f, 0, 8}},   {EnemyKind::ShieldBearer, {-0.4f, 0, 8}},
        {EnemyKind::Rocketeer, {1.5f, 0, 8}}, {EnemyKind::Friend, {3.2f, 0, 8}},
        {EnemyKind::Boss, {5.6f, 0, 9}}};
    for (const Slot& slot : slots) {
        EnemyLook look = EnemyKinds::Look(slot.Kind);
        look.Crown = slot.Kind == EnemyKind::Boss;
        SceneNode& enemy = EnemyBuilder::Build(scene, nullptr, look);
        enemy.SetLocalPosition(slot.At);
        enemy.SetLocalEulerAngles({0, 180, 0});
        // The poses of what they hold, as their behaviour sets them.
        if (auto* ai = enemy.GetComponent<EnemyAI>())
            ai->CurrentState = look.Shield           ? EnemyState::Shield
                               : look.RocketLauncher ? EnemyState::Rocket
                                                     : EnemyState::Idle;
    }
}

void EnemyContactSheet::BuildFaces(Scene& scene) {
    Stage(scene, false);
    Viewer(scene, {0, 1.56f, -3.9f}, {0, 0, 0});
    constexpr int COLUMNS = 4;
    for (int i = 0; i < static_cast<int>(EFaceAnimName::None); ++i) {
        EnemyLook look = EnemyKinds::Look(EnemyKind::Walker);
        look.Name = std::string(FaceAnimName(static_cast<EFaceAnimName>(i)));
        SceneNode& enemy = EnemyBuilder::Build(scene, nullptr, look);
        int row = i / COLUMNS;
        int column = i % COLUMNS;
        enemy.SetLocalPosition({(static_cast<float>(column) - 1.5f) * 1.0f,
                                0.95f - static_cast<float>(row) * 1.0f, 0});
        enemy.SetLocalEulerAngles({0, 180, 0});
        auto& controller = *enemy.GetComponent<EnemyController>();
        controller.StartingFace = static_cast<EFaceAnimName>(i);
        // Heads only, or each row's bodies would stand in front of the faces below.
        SceneNode& head = controller.Face->Node();
        for (MeshRenderer* renderer : enemy.GetComponentsInChildren<MeshRenderer>())
            if (!renderer->Node().IsChildOf(*head.Parent())) renderer->SetEnabled(false);
    }
}

} // namespace clawline
