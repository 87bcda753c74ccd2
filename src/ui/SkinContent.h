#pragma once

#include "platform/scene/Component.h"
#include "player/SkinType.h"

#include <vector>

namespace clawline {

/// The node that holds one shop group's skin buttons, and the group's skins in the order their
/// buttons were made.
class SkinContent final : public Component {
public:
    std::vector<SkinType> AllSkins;

    /// The group has a skin the player does not own.
    bool Available() const;
    /// One of the group's unowned skins, each as likely; only while Available.
    SkinType GetRandomSkin() const;
    void AddSkin(SkinType newSkin);
};

} // namespace clawline
