#pragma once

#include "platform/core/Vec3.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Singleton.h"

namespace clawline {

/// The camera rig. On every physics step it follows Target at Offset while looking at it; on
/// every frame it runs the shake last asked for. The two are independent: a shake moves the rig
/// locally around where the follow (or its parent) puts it.
class CameraController final : public Singleton<CameraController> {
public:
    /// The rendering camera; its node is moved by the boss introduction and the shop.
    Ref<clawline::Camera> Camera;
    /// Node to follow and look at; none disables following.
    Ref<SceneNode> Target;
    /// Follow speed: each physics step closes step time x Speed of the remaining distance.
    float Speed = 1.0f;
    /// World-space offset from the target to the rig.
    Vec3 Offset;

    /// Starts a shake of `strength` metres per frame for `duration` seconds of game time. A
    /// shake started during another restarts from the rig's current, already shaken position.
    void Shake(float duration, float strength);
    bool IsShaking() const { return IsShake; }

protected:
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    bool IsShake = false;
    float ShakeDuration = 0.0f;
    float ShakeAmount = 0.0f;
    /// How fast the shake time runs down.
    float DecreaseFactor = 1.0f;
    /// The rig's local position when the shake began.
    Vec3 OrgPos{};
};

} // namespace clawline
