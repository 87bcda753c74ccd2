#pragma once

#include "game/Singleton.h"
#include "platform/core/Vec3.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

// Stand-in until the camera lands: the follow settings the boss sequences write.
class CameraController final : public Singleton<CameraController> {
public:
    /// The rendering camera; its node is moved by the boss introduction.
    Ref<clawline::Camera> Camera;
    /// Node to follow and look at; none disables following.
    Ref<SceneNode> Target;
    float Speed = 1;
    /// World-space offset from the target to the rig.
    Vec3 Offset;

    void Shake(float /*duration*/, float /*strength*/) {}
};

} // namespace clawline
