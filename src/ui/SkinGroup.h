#pragma once

#include "platform/scene/Ref.h"
#include "ui/SkinContent.h"
#include "ui/SkinGroupButton.h"
#include "ui/UnlockType.h"

namespace clawline {

/// One tab of the shop: how its skins are unlocked, its tab and the node of its skin buttons.
struct SkinGroup {
    clawline::UnlockType UnlockType = clawline::UnlockType::Both;
    Ref<SkinGroupButton> Button;
    Ref<SkinContent> Content;
};

} // namespace clawline
