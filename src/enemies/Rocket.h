#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Tween.h"

namespace clawline {

class Rigidbody;

/// A pooled rocket. Loaded on a launcher's muzzle it waits; shot, it flies straight on for good,
/// and if it comes near the player's firing point it hurts the player and blows up. The claw
/// can catch it in flight, which makes it a solid thing like any other the claw holds.
class Rocket final : public Component {
public:
    /// Nearer than this (on all three axes) the rocket hits the player.
    static constexpr float HIT_DISTANCE = 1.5f;
    /// Where a caught rocket swings to in the claw's space, crosswise, and how fast.
    static constexpr Vec3 HELD_AT{-0.75f, 0.5f, 1.0f};
    static constexpr Vec3 HELD_ANGLES{0.0f, 90.0f, 0.0f};
    static constexpr float SWING_TIME = 0.25f;

    /// Taken from its own node when created.
    Ref<Rigidbody> Rb;
    /// Metres per second.
    float Speed = 10;
    /// In flight: it can hit the player.
    bool Shot = false;
    /// The exhaust flame and its smoke trail, burning while the rocket flies.
    Ref<SceneNode> Flame;

    /// Off the muzzle and away along the rocket's nose.
    void Shoot();
    /// The claw caught it: harmless from now on, heavy, solid, and swung across the claw.
    void HandleGrabbed();
    /// Made ready to sit on a muzzle again: held still, weightless, a trigger, not in flight.
    void Load();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void SetFlame(bool burning);

    Tween _swing;
    Tween _turn;
};

} // namespace clawline
