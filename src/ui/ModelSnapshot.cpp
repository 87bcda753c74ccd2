#include "ui/ModelSnapshot.h"

#include "platform/core/Mathf.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UITexture.h"

#include <cmath>

namespace clawline {

namespace {

/// Narrow, so a model keeps its proportions instead of bulging towards the lens.
constexpr float FIELD_OF_VIEW = 25.0f;

FrameRenderer* Renderer() {
    return Engine::HasCurrent() ? Engine::Current().Renderer() : nullptr;
}

} // namespace

bool ModelSnapshot::Available() {
    return Renderer() != nullptr;
}

std::shared_ptr<UITexture> ModelSnapshot::Render(const SceneNode& root, Vec3 centre, float size,
                                                 int width, int height, std::string name) {
    FrameRenderer* renderer = Renderer();
    if (!renderer || width <= 0 || height <= 0) return nullptr;
    Scene& scene = root.GetScene();
    // A camera of its own for this one picture: off, so it never becomes the scene's main camera,
    // and gone at the end of the frame.
    SceneNode& eye = scene.CreateNode("ModelSnapshotCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetEnabled(false);
    camera.FieldOfView = FIELD_OF_VIEW;
    camera.SetScreenSize(width, height);
    const float distance = size * 0.5f / std::tan(FIELD_OF_VIEW * 0.5f * Mathf::DEG2RAD);
    camera.Near = std::max(0.01f, distance - size * 2);
    camera.Far = distance + size * 2;
    eye.SetPosition(centre - Vec3::Forward() * distance);
    auto texture = std::make_shared<UITexture>(std::move(name), width, height);
    const bool drawn = renderer->RenderToTexture(root, camera, *texture);
    scene.Destroy(eye);
    return drawn ? texture : nullptr;
}

} // namespace clawline
