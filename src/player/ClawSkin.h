#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/ClawAnimator.h"

namespace clawline {

// Stand-in until skins land: one skin's model node and the animation controller it brings.
class ClawSkin final : public Component {
public:
    /// The skin's own controller; when set it replaces the claw's while the skin is worn.
    Ref<ClawAnimator> Animator;
};

} // namespace clawline
