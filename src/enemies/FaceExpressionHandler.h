#pragma once

#include "enemies/SFaceAnim.h"
#include "platform/scene/Component.h"

namespace clawline {

// Stand-in until the enemy controller lands: remembers the expression asked for.
class FaceExpressionHandler final : public Component {
public:
    /// The expression last asked for; None after creation.
    EFaceAnimName currentFaceAnim = EFaceAnimName::None;

    void SetAnimation(SFaceAnim faceAnim) { currentFaceAnim = faceAnim.animName; }
    void CloseEyes() {}
    void OpenEyes() {}
};

} // namespace clawline
