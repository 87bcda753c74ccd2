/*
 * Show projects a point above the enemy to the screen, takes the next label from a ring and
 * restarts it there. Three tweens then run side by side: a pop in scale, a rise and a late fade,
 * whose end deactivates the label.
 */
#include "ui/UIKillCoins.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "player/CameraController.h"

#include <string>

namespace clawline {

namespace {

constexpr float RISE = 150.0f; // interface units
constexpr float RISE_SECONDS = 0.9f;
constexpr float FADE_DELAY = 0.5f;

// Prefers the camera controller's camera and falls back to the scene's main one when there is
// none.
Camera* ViewCamera() {
    if (CameraController::HasInstance())
        if (Camera* camera = CameraController::Instance().Camera.Get()) return camera;
    return Camera::Main();
}

} // namespace

void UIKillCoins::Show(Vec3 worldPosition) {
    if (Labels.empty()) return;
    Camera* camera = ViewCamera();
    if (!camera) return;
    Vec3 screen = camera->WorldToScreenPoint(worldPosition + Vec3{0, HEAD_HEIGHT, 0});
    // Points behind the camera leave before a label is taken, so they use up no turn in the ring.
    if (screen.z <= 0.0f) return;
    Text* label = Labels[_next % Labels.size()].Get();
    _next = (_next + 1) % Labels.size();
    if (!label) return;

    SceneNode& node = label->Node();
    // A reused label may still be animating. Tweens are dropped under both the node's and the
    // label's id, or an old fade could hide the label in the middle of its new run.
    Tween::KillTarget(node.Id());
    Tween::KillTarget(label->Id());
    label->SetText("+" + std::to_string(KILL_COINS) + " <sprite=0>");
    label->Color = label->Color.WithAlpha(1.0f);
    node.SetActive(true);
    node.SetPosition({screen.x, screen.y, 0.0f});
    // The pixel scale is read at full size, whatever scale a cut-off pop left behind; only then
    // does the label shrink to zero for its pop.
    node.SetLocalScale(Vec3::One());
    const float pixels = RectTransform::Of(node).PixelScale();
    node.SetLocalScale(Vec3::Zero());
    Ref<SceneNode> held(&node);
    Tween::Scale(node, 1.25f, 0.1f).OnComplete([held] {
        if (SceneNode* n = held.Get()) Tween::Scale(*n, 1.0f, 0.1f);
    });
    Tween::Move(node, {screen.x, screen.y + RISE * pixels, 0.0f}, RISE_SECONDS)
        .SetEase(Ease::OutCubic);
    // The fade waits 0.5 s and lasts 0.9 - 0.5 = 0.4 s, so it ends together with the rise.
    UITween::Fade(*label, 0.0f, RISE_SECONDS - FADE_DELAY).SetDelay(FADE_DELAY).OnComplete([held] {
        if (SceneNode* n = held.Get()) n->SetActive(false);
    });
}

} // namespace clawline
