/*
 * Acts on CurrentState once a frame: it moves and turns the enemy and starts or calls off the
 * routines that time its punches and rockets. Those routines run across frames, and AttackRoutine
 * links the two sides: a set handle means an attack is under way, so code that stops one must also
 * clear the handle. A push-back takes over the same state, holding it at Idle during the shove and
 * leaving MoveForward behind. Scene objects are looked up again after each wait, since they may be
 * gone by then.
 */
#include "enemies/EnemyAI.h"

#include "enemies/EnemyController.h"
#include "enemies/RocketLauncher.h"
#include "game/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Time.h"
#include "platform/time/Wait.h"
#include "player/PlayerController.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

/// The downward part of every step of a walker, which keeps it on the ground.
constexpr float FALL = -9.8f;
/// Closer than this to 1, two rotations are the same.
constexpr float SAME_ROTATION = 0.999999f;

} // namespace

Quat EnemyAI::TurnTowards(Quat from, Quat to, float degreesPerSecond, float dt) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // guards against rounding, as acos of anything larger is NaN.
    float dot = std::min(std::abs(Quat::Dot(from, to)), 1.0f);
    float angle = 2.0f * std::acos(dot) * Mathf::RAD2DEG;
    // Also keeps the division below from meeting a zero angle.
    if (dot > SAME_ROTATION || angle == 0.0f) return to;
    // The share of the remaining angle covered in this step: at 1000 degrees per second and 0.016
    // s, a gap of 90 degrees is closed by 16/90, about 0.18. A gap of 10 would give 1.6, which is
    // held at 1 so the turn stops on the target.
    return Quat::SlerpUnclamped(from, to, std::min(1.0f, degreesPerSecond * dt / angle));
}

Quat EnemyAI::FacingRotation(Vec3 from, Vec3 at) {
    // The look rotation with its tilt taken out: only the turn about the vertical is left,
    // made a rotation again (unit length) so it turns without scaling.
    Quat look = Quat::LookRotation(at - from);
    look.x = 0.0f;
    look.z = 0.0f;
    return look.Normalized();
}

void EnemyAI::OnCreate() {
    EnemyController = GetComponent<clawline::EnemyController>();
    CharacterController = GetComponent<CharacterBody>();
}

clawline::Animator* EnemyAI::Body() const {
    clawline::EnemyController* enemy = EnemyController.Get();
    return enemy ? enemy->Animator.Get() : nullptr;
}

PlayerController* EnemyAI::Player() const {
    return GameManager::Instance().Player.Get();
}

void EnemyAI::OnEnable() {
    clawline::Animator* body = Body();
    if (!body) return;
    // Only the two standing states need a flag up front; the walking and running flags are set
    // frame by frame in OnFrame.
    if (CurrentState == EnemyState::Rocket) body->SetBool("HasRocket", true);
    if (CurrentState == EnemyState::Shield) body->SetBool("HasShield", true);
}

void EnemyAI::Turn(Quat to, float degreesPerSecond) {
    Node().SetRotation(TurnTowards(Node().Rotation(), to, degreesPerSecond, Time::DeltaTime()));
}

void EnemyAI::OnFrame() {
    PlayerController* player = Player();
    // Skips only this frame's decisions; a routine already started is not stopped here.
    if (!player || player->PlayerState == PlayerState::Inactive) return;
    Vec3 position = Node().Position();
    Vec3 playerPosition = player->Node().Position();
    // Once an enemy is level with the player or past it, the turns that depend on this stop and it
    // keeps its heading.
    bool inFront = position.z > playerPosition.z;
    clawline::Animator* body = Body();
    float dt = Time::DeltaTime();

    switch (CurrentState) {
    case EnemyState::Idle:
        if (ShouldPunch && CanAttack()) StartAttack();
        break;
    case EnemyState::MoveForward: {
        if (CanAttack()) {
            if (body) body->SetBool("IsWalking", false);
            StartAttack();
            // Leaving here keeps an enemy within reach standing, and skips the cancelling below
            // that would end its punch.
            break;
        }
        if (body) body->SetBool("IsWalking", true);
        // Read before the turn, so this frame's step still follows the old heading.
        Vec3 forward = Node().Forward();
        if (inFront) Turn(FacingRotation(position, playerPosition), TURN_SPEED);
        // Scales the fall as well as the walk: at speed 2 and 0.02 s, k is 0.04 and the enemy is
        // pressed down by 0.392.
        float k = MoveSpeed * dt;
        if (CharacterBody* character = CharacterController.Get())
            character->Move({forward.x * k, FALL * k, forward.z * k});
        // Out of reach again: a punch on its way is called off before it lands.
        if (AttackRoutine) StopRoutine(AttackRoutine);
        // Without this StartAttack would take the stopped punch for a running one.
        AttackRoutine = {};
        break;
    }
    case EnemyState::MoveBack:
        if (body) body->SetBool("IsRunning", true);
        Turn(Quat::LookRotation(position - Vec3::Forward()), TURN_SPEED);
        // The step runs along the world's z axis whatever the enemy's heading, away from a player
        // at a lower z.
        if (CharacterBody* character = CharacterController.Get())
            character->Move({0.0f, 0.0f, MoveSpeed * dt});
        break;
    case EnemyState::Shield:
        if (inFront) Turn(FacingRotation(position, playerPosition), TURN_SPEED);
        break;
    case EnemyState::Rocket:
        if (inFront) Turn(FacingRotation(position, playerPosition), ROCKET_TURN_SPEED);
        // ShootRocket loops by itself, so the handle keeps each frame from starting another.
        if (!AttackRoutine) AttackRoutine = StartRoutine(ShootRocket());
        break;
    }
}

bool EnemyAI::CanAttack() const {
    PlayerController* player = Player();
    return player && Vec3::Distance(player->Node().Position(), Node().Position()) < ATTACK_RANGE;
}

void EnemyAI::StartAttack() {
    // Called every frame while the player is in reach, so a running attack is normally left alone.
    if (AttackRoutine) {
        // Behind the player an attack never lands: it is called off, and starts afresh.
        PlayerController* player = Player();
        if (player && Node().Position().z < player->Node().Position().z) {
            StopRoutine(AttackRoutine);
            AttackRoutine = {};
        }
        return;
    }
    AttackRoutine = StartRoutine(Attack());
}

// With the default times a punch begins every 2.85 s: 0.85 to the damage, then a pause of 2. Death
// is checked at the start of each round.
TimedRoutine EnemyAI::Attack() {
    while (true) {
        clawline::EnemyController* enemy = EnemyController.Get();
        if (!enemy || enemy->IsDead) co_return;
        if (clawline::Animator* body = Body()) body->SetTrigger("Punch");
        co_await Wait::Seconds(AttackAnimTime);
        if (PlayerController* player = Player()) {
            // Heard only when it lands: the claw takes nothing outside play.
            const int before = player->Health;
            player->TakeDamage(Damage);
            if (player->Health < before) SoundManager::Play(SoundEffect::Punch);
        }
        co_await Wait::Seconds(AttackSpeed);
    }
}

TimedRoutine EnemyAI::ShootRocket() {
    while (true) {
        clawline::EnemyController* enemy = EnemyController.Get();
        if (!enemy || enemy->IsDead) co_return;
        if (clawline::RocketLauncher* launcher = RocketLauncher.Get()) launcher->SpawnRocket();
        // The rocket shows for AttackSpeed before it is fired, so with the default of 2 and the
        // pause of 1 a round takes 3 s.
        co_await Wait::Seconds(AttackSpeed);
        if (clawline::Animator* body = Body()) body->SetTrigger("Shoot");
        if (clawline::RocketLauncher* launcher = RocketLauncher.Get()) launcher->Fire();
        co_await Wait::Seconds(ROCKET_PAUSE);
    }
}

void EnemyAI::PushBack() {
    clawline::EnemyController* enemy = EnemyController.Get();
    // The flag is raised by Push and lowered when it has recovered, so pushes do not overlap.
    if (enemy && enemy->Invulnerable) return;
    StartRoutine(Push());
}

TimedRoutine EnemyAI::Push() {
    Vec3 start = Node().Position();
    float travelled = 0.0f;
    if (clawline::Animator* body = Body()) body->SetTrigger("Hit");
    // Idle keeps OnFrame from walking the enemy forward against the push.
    CurrentState = EnemyState::Idle;
    // The distance is taken before the move, so the push ends a frame after it got there.
    while (travelled < PushBackDist) {
        travelled = Vec3::Distance(start, Node().Position());
        // Steps are large: 0.02 s at 75 metres per second is 1.5 m, so a free enemy passes the
        // default 0.3 m with its first step and takes one more before the loop ends.
        if (CharacterBody* character = CharacterController.Get())
            character->Move(-Node().Forward() * (PUSH_SPEED * Time::DeltaTime()));
        if (clawline::EnemyController* enemy = EnemyController.Get()) enemy->Invulnerable = true;
        co_await Wait::NextFrame();
    }
    co_await Wait::Seconds(PUSH_RECOVERY);
    // The state from before the hit is not restored; the enemy comes on as a walker.
    CurrentState = EnemyState::MoveForward;
    if (clawline::EnemyController* enemy = EnemyController.Get()) {
        enemy->Invulnerable = false;
        enemy->ChangeFace(EFaceAnimName::Angry, 0);
    }
}

void EnemyAI::Disable() {
    if (CharacterBody* character = CharacterController.Get()) character->SetCollisionEnabled(false);
    // This also ends a running Push, which AttackRoutine does not track, so nothing changes the
    // state or the face afterwards.
    StopAllRoutines();
    AttackRoutine = {};
    SetEnabled(false);
}

} // namespace clawline
