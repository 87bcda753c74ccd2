#include "player/Crosshair.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"
#include "player/CameraController.h"

namespace clawline {

namespace {

constexpr float BLEND_SECONDS = 0.1f;

Camera* ViewCamera() {
    if (CameraController::HasInstance())
        if (Camera* camera = CameraController::Instance().Camera.Get()) return camera;
    return Camera::Main();
}

} // namespace

void Crosshair::Bind(RectTransform& rect, Image& image, SceneNode& noGrab) {
    CrosshairRect = &rect;
    CrosshairImage = &image;
    _noGrab = &noGrab;
}

void Crosshair::UpdateSprite(RaycastState state) {
    if (state == _lastState) return;
    const CrosshairState& look = CrosshairStates[static_cast<std::size_t>(state)];
    // A new look takes over from one still blending in, so the two never pull against each other.
    _colorTween.Kill();
    _sizeTween.Kill();
    if (Image* image = CrosshairImage.Get())
        _colorTween = UITween::Color(*image, look.Color, BLEND_SECONDS);
    if (RectTransform* rect = CrosshairRect.Get()) {
        Vec2 from = rect->Size();
        Vec2 to = look.Size;
        _sizeTween =
            Tween::Value(*rect, 0.0f, 1.0f, BLEND_SECONDS, [from, to](RectTransform& r, float t) {
                r.SetSize(Vec2::Lerp(from, to, t));
            });
    }
    if (SceneNode* mark = _noGrab.Get()) mark->SetActive(state == RaycastState::NoGrab);
    _lastState = state;
}

void Crosshair::SetAimPoint(Vec3 world) {
    _aimPoint = world;
    _hasAim = true;
}

void Crosshair::OnLateFrame() {
    RectTransform* rect = CrosshairRect.Get();
    Camera* camera = ViewCamera();
    if (!rect || !camera || !_hasAim) return;
    Vec3 screen = camera->WorldToScreenPoint(_aimPoint);
    // Behind the camera there is nothing to point at; keep the ring where it was.
    if (screen.z <= 0.0f) return;
    rect->Node().SetPosition({screen.x, screen.y, 0.0f});
}

} // namespace clawline
