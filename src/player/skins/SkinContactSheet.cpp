#include "player/skins/SkinContactSheet.h"

#include "platform/core/Quat.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "player/skins/SkinModels.h"

#include <string>

namespace clawline {

namespace {

constexpr int COLUMNS = 7;
constexpr float COLUMN_SPACING = 1.0f;
constexpr float ROW_SPACING = 1.3f;
constexpr float DEPTH = 5.0f;
constexpr float MODEL_SCALE = 0.9f;

} // namespace

void SkinContactSheet::Build(Scene& scene) {
    RenderSettings::Reset();
    RenderSettings::SetSkybox(
        Material::SkyGradient(ColorRGBA::FromHex(0x6FB7F2FF), ColorRGBA::FromHex(0xDDEFFBFF)));
    RenderSettings::SetFog(false);

    SceneNode& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetTag("MainCamera");
    cameraNode.AddComponent<Camera>();

    // Side on, nose to the right and a little toward the viewer, top tipped into view; then
    // as the game camera sees it, from behind and above.
    const Quat side = Quat::Euler(-40.0f, 0.0f, 0.0f) * Quat::Euler(0.0f, 120.0f, 0.0f);
    const Quat game = Quat::Euler(-28.0f, 0.0f, 0.0f);
    for (int view = 0; view < 2; ++view) {
        SceneNode& holder = scene.CreateNode(view == 0 ? "Side" : "Game");
        for (int i = 0; i < SKIN_TYPE_COUNT; ++i) {
            int row = view * 2 + i / COLUMNS;
            int column = i % COLUMNS;
            SceneNode& slot = scene.CreateNode("Slot " + std::to_string(i), &holder);
            slot.SetPosition({(static_cast<float>(column) - (COLUMNS - 1) * 0.5f) * COLUMN_SPACING,
                              (1.5f - static_cast<float>(row)) * ROW_SPACING, DEPTH});
            slot.SetLocalRotation(view == 0 ? side : game);
            slot.SetLocalScale({MODEL_SCALE, MODEL_SCALE, MODEL_SCALE});
            SkinModels::BuildSkinModel(scene, &slot, static_cast<SkinType>(i)).SetActive(true);
        }
    }
}

} // namespace clawline
