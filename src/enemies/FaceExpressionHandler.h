#pragma once

#include "enemies/SFaceAnim.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

/// Drives the face's animation controller from an expression: "ChangeState" leaves the
/// expression shown, then the expression's trigger ("Angry") enters the new one with its float
/// ("AngryNumber") as the variant.
class FaceExpressionHandler final : public Component {
public:
    /// The eyes' nodes, hidden by CloseEyes.
    Ref<SceneNode> leftEye;
    Ref<SceneNode> rightEye;
    /// The face's animation controller, taken from this node.
    Ref<Animator> faceAnimator;
    /// The expression last asked for; None after creation.
    EFaceAnimName currentFaceAnim = EFaceAnimName::None;

    /// Shows the expression, unless it is the one shown already.
    void SetAnimation(SFaceAnim faceAnim);
    void CloseEyes();
    void OpenEyes();

    /// "Angry" and "AngryNumber" for Angry; empty for None and values outside the list.
    static std::string_view TriggerName(EFaceAnimName face);
    static std::string NumberName(EFaceAnimName face);

protected:
    void OnCreate() override;
};

} // namespace clawline
