#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Sprite.h"

namespace clawline {

class Button;
class Image;
class Outline;

/// One skin in the shop's grid: its icon while owned, a lock (and no taps) while not, and an
/// outline while it is worn.
class SkinSwapButton final : public Component {
public:
    Ref<clawline::Button> Button;
    /// On for the skin being worn.
    Ref<clawline::Outline> Outline;
    Ref<Image> Icon;
    /// Shown while the skin is locked.
    Ref<SceneNode> LockedIcon;
    /// The SkinType of this button.
    int Id = 0;

    /// Takes the skin and its icon; a tap wears it through the shop.
    void Setup(int id, const Sprite& sprite);
    /// Locked or owned, worn or not, from the player record.
    void RefreshButton();
};

} // namespace clawline
