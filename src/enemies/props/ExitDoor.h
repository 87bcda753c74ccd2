#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace clawline {

class Rigidbody;

/// On a level's exit: the doorway whose two leaves swing open on their hinge motors when the
/// claw pulls onto the exit or reaches it, or when a thrown dead enemy (or anything thrown on
/// the thrown layer) flies into its volume while the player is near enough to follow.
class ExitDoor final : public Component {
public:
    /// The player must be closer than this for a throw into the doorway to count.
    static constexpr float REACH = 15.0f;
    /// Torque and speed (degrees per second) of the hinge motors: the leaves slam open as far as
    /// their limits let them.
    static constexpr float MOTOR_FORCE = 1000.0f;
    static constexpr float MOTOR_SPEED = 1000.0f;
    /// A hinge whose lower limit is this or below opens the negative way.
    static constexpr float NEGATIVE_LIMIT = -90.0f;

    /// The door leaves; each carries a hinge joint.
    std::vector<Ref<Rigidbody>> Doors;
    /// The doors have been opened.
    bool ExitTriggered = false;

    /// Lets the next level's enemies in and drives every leaf open. The claw calls it on every
    /// frame of its exit flight, so calling it again only drives the motors again.
    void OpenDoors();
    void OnTriggerEnter(Collider& other) override;
};

} // namespace clawline
