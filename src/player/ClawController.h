#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

class PlayerController;
class SceneNode;

/// The claw head that flies out. Its trigger volume reports what the flying claw touches:
/// grabbables are taken, pull points anchor it, anything else sends it back empty.
class ClawController final : public Component {
public:
    /// The owner, given by Setup.
    Ref<PlayerController> Player;

    void Setup(PlayerController& player);

    void OnTriggerEnter(Collider& other) override;

    /// The object a node is part of, as the claw sees it: the enemy it belongs to, else the
    /// node itself. Levels keep enemies as children of the level, so the scene's own root would
    /// be the whole stage.
    static SceneNode& RootOf(SceneNode& node);
    /// Tagged "Grab" itself or on its root.
    static bool IsGrabbable(SceneNode& node);
};

} // namespace clawline
