#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Tween.h"
#include "player/CrosshairState.h"
#include "player/RaycastState.h"

#include <array>

namespace clawline {

class Image;
class RectTransform;
class SceneNode;

/// The ring in the in-game view that says what the claw will do: its colour and size follow
/// the claw's RaycastState, and it sits on the screen over the point the claw is aimed at.
class Crosshair final : public Component {
public:
    /// Looks indexed by RaycastState.
    std::array<CrosshairState, RAYCAST_STATE_COUNT> CrosshairStates{};

    /// Blends to the look of a new state in 0.1 s; the state already shown changes nothing.
    void UpdateSprite(RaycastState state);
    /// The world point the claw is aimed at; the ring is put over it after the camera moved.
    void SetAimPoint(Vec3 world);

    RaycastState LastState() const { return _lastState; }

    /// Set by the scene builder: the ring's rectangle and picture, and the extra mark shown
    /// over targets that cannot be grabbed.
    void Bind(RectTransform& rect, Image& image, SceneNode& noGrab);

protected:
    void OnLateFrame() override;

private:
    Ref<RectTransform> CrosshairRect;
    Ref<Image> CrosshairImage;
    Ref<SceneNode> _noGrab;
    RaycastState _lastState = RaycastState::None;
    Tween _colorTween;
    Tween _sizeTween;
    Vec3 _aimPoint{};
    bool _hasAim = false;
};

} // namespace clawline
