#pragma once

#include "enemies/EnemyState.h"
#include "platform/core/Quat.h"
#include "platform/physics/CharacterBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/RoutineHandle.h"
#include "platform/time/TimedRoutine.h"

namespace clawline {

class Animator;
class EnemyController;
class PlayerController;
class RocketLauncher;

/// Moves an enemy and makes it attack: walkers come at the player and punch, runners flee,
/// shield bearers and rocket launchers stand and turn to face the player, and enemies with a
/// health bar are pushed back when hit. Runs every frame while enabled: the enemy controller
/// disables it on the first frame, enables it on activation and disables it for good when the
/// enemy goes limp. The player's firing point lies at a lower z than the enemies it faces.
class EnemyAI final : public Component {
public:
    /// Nearer than this (on all three axes) the player is within reach of a punch.
    static constexpr float ATTACK_RANGE = 3.5f;
    /// Degrees per second an enemy turns to face the player; a rocket enemy turns slower.
    static constexpr float TURN_SPEED = 1000.0f;
    static constexpr float ROCKET_TURN_SPEED = 350.0f;
    /// The speed of a push-back, metres per second.
    static constexpr float PUSH_SPEED = 75.0f;
    /// Seconds an enemy stands after a push-back before it walks again.
    static constexpr float PUSH_RECOVERY = 1.0f;
    /// Seconds between a rocket's launch and the next one's appearance.
    static constexpr float ROCKET_PAUSE = 1.0f;

    /// Taken from this node when created.
    Ref<clawline::EnemyController> EnemyController;
    /// Taken from this node when created.
    Ref<CharacterBody> CharacterController;
    EnemyState CurrentState = EnemyState::Idle;
    /// Walking and running speed, metres per second.
    float MoveSpeed = 1;
    /// Seconds of pause after each punch; seconds between a rocket's appearance and its launch.
    float AttackSpeed = 2;
    /// Seconds from the start of a punch to its damage.
    float AttackAnimTime = 0.85f;
    /// Health a punch takes from the player.
    int Damage = 1;
    /// How far a hit pushes the enemy back, metres.
    float PushBackDist = 0.3f;
    /// An Idle enemy punches a player within reach.
    bool ShouldPunch = false;
    Ref<clawline::RocketLauncher> RocketLauncher;
    /// The running Attack or ShootRocket.
    RoutineHandle AttackRoutine;

    /// A counted hit on an enemy with a health bar; ignored while the enemy is invulnerable.
    void PushBack();
    /// Stops for good: no collisions, no routines, no frames.
    void Disable();

    /// Turns `from` towards `to` at `degreesPerSecond` over `dt`, reaching it without overshoot.
    static Quat TurnTowards(Quat from, Quat to, float degreesPerSecond, float dt);
    /// The rotation about the vertical that looks from `from` at `at`.
    static Quat FacingRotation(Vec3 from, Vec3 at);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    bool CanAttack() const;
    void StartAttack();
    TimedRoutine Attack();
    TimedRoutine ShootRocket();
    TimedRoutine Push();
    clawline::Animator* Body() const;
    PlayerController* Player() const;
    void Turn(Quat to, float degreesPerSecond);
};

} // namespace clawline
