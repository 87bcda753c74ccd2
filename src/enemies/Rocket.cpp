/*
 * Moves a rocket between waiting, flying and caught by changing its body, collider, flame and Shot
 * together. Load prepares a pooled copy and Shoot releases it; OnFrame then measures the distance
 * to the player until a hit deactivates the node or HandleGrabbed clears Shot.
 */
#include "enemies/Rocket.h"

#include "enemies/ObjectPooler.h"
#include "game/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "services/SoundManager.h"

namespace clawline {

void Rocket::OnCreate() {
    Rb = GetComponent<Rigidbody>();
}

void Rocket::SetFlame(bool burning) {
    SceneNode* flame = Flame.Get();
    if (!flame) return;
    flame->SetActive(burning);
}

void Rocket::Load() {
    Shot = false;
    // A swing left over from a catch would go on writing the local position and angles that the
    // launcher sets next.
    _swing.Kill();
    _turn.Kill();
    if (Rigidbody* body = Rb.Get()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
        body->SetVelocity(Vec3::Zero());
    }
    if (Collider* shape = GetComponent<Collider>()) shape->SetIsTrigger(true);
    SetFlame(false);
}

void Rocket::Shoot() {
    if (Rigidbody* body = Rb.Get()) {
        body->SetKinematic(false);
        body->SetVelocity(Node().Forward() * Speed);
    }
    Shot = true;
    // Detached so the launcher's later turns do not carry the rocket along.
    Node().SetParent(nullptr, true);
    SetFlame(true);
}

void Rocket::OnFrame() {
    if (!Shot) return;
    PlayerController* player = GameManager::Instance().Player.Get();
    if (!player) return;
    Vec3 at = Node().Position();
    // A distance of exactly 1.5 still counts as a hit.
    if (Vec3::Distance(at, player->Node().Position()) > HIT_DISTANCE) return;
    player->TakeDamage(1);
    ObjectPooler::Instance().SpawnFromPool("Explosion", at, Quat::Identity());
    SoundManager::Play(SoundEffect::Explosion);
    // Shot stays true on the inactive copy; Load clears it before the next use.
    Node().SetActive(false);
}

void Rocket::HandleGrabbed() {
    Shot = false;
    if (Rigidbody* body = Rb.Get()) {
        body->SetUseGravity(true);
        body->SetVelocity(Vec3::Zero());
    }
    if (Collider* shape = GetComponent<Collider>()) shape->SetIsTrigger(false);
    SetFlame(false);
    // The claw re-parents the rocket right after this, so the swing plays in the claw's space.
    _swing.Kill();
    _turn.Kill();
    _swing = Tween::LocalMove(Node(), HELD_AT, SWING_TIME);
    _turn = Tween::LocalRotate(Node(), HELD_ANGLES, SWING_TIME);
}

void Rocket::OnDestroy() {
    _swing.Kill();
    _turn.Kill();
}

} // namespace clawline
