#include "player/skins/SkinContactSheet.h"

#include "platform/core/Mathf.h"
#include "platform/core/Quat.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "player/skins/SkinModels.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace clawline {

namespace {

// A cell that holds one model at MODEL_SCALE, before the sheet is scaled to the window.
constexpr float CELL_WIDTH = 1.0f;
constexpr float CELL_HEIGHT = 1.3f;
constexpr float DEPTH = 5.0f;
constexpr float MODEL_SCALE = 0.9f;
// Of the window's width and height, what the grid may use; the rest is a border.
constexpr float FILL = 0.92f;

struct Layout {
    int Columns = 1;
    int RowsPerView = 1;
    float Scale = 1;
};

/// The column count that lets the cells of both views grow largest in a window of this shape.
Layout FitToWindow(const Camera& camera) {
    float height = 2.0f * DEPTH * std::tan(camera.FieldOfView * 0.5f * Mathf::DEG2RAD) * FILL;
    float width = height * camera.Aspect();
    Layout best;
    best.Scale = 0;
    for (int columns = 1; columns <= SKIN_TYPE_COUNT; ++columns) {
        int rows = (SKIN_TYPE_COUNT + columns - 1) / columns;
        float scale = std::min(width / (static_cast<float>(columns) * CELL_WIDTH),
                               height / (static_cast<float>(2 * rows) * CELL_HEIGHT));
        if (scale > best.Scale) best = {columns, rows, scale};
    }
    return best;
}

} // namespace

void SkinContactSheet::Build(Scene& scene) {
    RenderSettings::Reset();
    RenderSettings::SetSkybox(
        Material::SkyGradient(ColorRGBA::FromHex(0x6FB7F2FF), ColorRGBA::FromHex(0xDDEFFBFF)));
    RenderSettings::SetFog(false);

    SceneNode& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetTag("MainCamera");
    Camera& camera = cameraNode.AddComponent<Camera>();
    const Layout layout = FitToWindow(camera);
    const float cellWidth = CELL_WIDTH * layout.Scale;
    const float cellHeight = CELL_HEIGHT * layout.Scale;
    const float modelScale = MODEL_SCALE * layout.Scale;
    const int rows = 2 * layout.RowsPerView;

    // Side on, nose to the right and a little toward the viewer, top tipped into view; then
    // as the game camera sees it, from behind and above.
    const Quat side = Quat::Euler(-40.0f, 0.0f, 0.0f) * Quat::Euler(0.0f, 120.0f, 0.0f);
    const Quat game = Quat::Euler(-28.0f, 0.0f, 0.0f);
    for (int view = 0; view < 2; ++view) {
        SceneNode& holder = scene.CreateNode(view == 0 ? "Side" : "Game");
        for (int i = 0; i < SKIN_TYPE_COUNT; ++i) {
            int row = view * layout.RowsPerView + i / layout.Columns;
            int column = i % layout.Columns;
            SceneNode& slot = scene.CreateNode("Slot " + std::to_string(i), &holder);
            slot.SetPosition(
                {(static_cast<float>(column) - static_cast<float>(layout.Columns - 1) * 0.5f) *
                     cellWidth,
                 (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cellHeight,
                 DEPTH});
            slot.SetLocalRotation(view == 0 ? side : game);
            slot.SetLocalScale({modelScale, modelScale, modelScale});
            SkinModels::BuildSkinModel(scene, &slot, static_cast<SkinType>(i)).SetActive(true);
        }
    }
}

} // namespace clawline
