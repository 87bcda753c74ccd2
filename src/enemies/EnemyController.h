#pragma once

#include "enemies/EFaceAnimName.h"
#include "enemies/SFaceAnim.h"
#include "platform/animation/Animator.h"
#include "platform/core/Vec2.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/time/TimedRoutine.h"

namespace clawline {

class Collider;
class EnemyAI;
class FaceExpressionHandler;
class RagdollController;
class UIHealthbar;

/// On the root of every enemy and friendly character: its health and how it takes a hit, its
/// going limp when grabbed (a grey ragdoll), its death, its face, and for enemies with health a
/// bar that follows it on the screen.
///
/// Life runs one way: created (standing still, showing StartingFace) -> activated (behaviour
/// running; health set and a bar shown when MaxHealth >= 1) -> deactivated (limp, grey,
/// grabbable) -> dead (the kill counted). Grabbing deactivates without killing; throwing kills.
class EnemyController final : public Component {
public:
    Event<> OnDeath;
    Event<> OnDeActivate;
    /// The body's animation controller; switched off when the enemy goes limp.
    Ref<clawline::Animator> Animator;
    Ref<RagdollController> Ragdoll;
    Ref<clawline::EnemyAI> EnemyAI;
    /// Its first material is greyed when the enemy goes limp; every part of the body that shares
    /// that material greys with it.
    Ref<MeshRenderer> ColorRenderer;
    /// The stage's boss; the game manager marks the one it places.
    bool IsBoss = false;
    Ref<FaceExpressionHandler> Face;
    /// Shown from the first frame.
    EFaceAnimName StartingFace = EFaceAnimName::Angry;
    /// Health points (a hit takes 1); 0 or less: dies at the first hit and shows no bar.
    int MaxHealth = 0;
    /// 0..MaxHealth.
    int Health = 0;
    /// The claw cannot grab it while set.
    bool NoGrab = false;
    bool IsDead = false;
    bool Deactivated = false;
    /// Hits are ignored while set; a push-back holds it.
    bool Invulnerable = false;
    /// From the enemy's position to the point its bar marks (x, y), world units.
    Vec2 HealthbarOffset;
    /// The bar taken from the pool at the first activation.
    Ref<UIHealthbar> Healthbar;

    /// The level's first touch: starts the behaviour, fills the health and shows the bar.
    void Activate();
    /// Limp and grey for good, and grabbable; the behaviour stops. The claw calls it on a grab.
    void Deactivate();
    void Death();
    /// A hit by hitBy taking Damage health; ignored when it does not count (see the rules in
    /// the source).
    void ApplyDamage(SceneNode& hitBy, int Damage);
    /// The super launch's throw: a quarter second later the enemy turns solid and goes off like
    /// a bomb at its next collision. The claw runs it on its own component.
    TimedRoutine TurnIntoBomb();
    /// Shows face with num as its variant number (for events bound to scene objects).
    void ChangeFace(EFaceAnimName face, int num);
    void TurnGrey();

    /// The shape whose contacts count as hits: the solid body moves with the character body,
    /// this one with the ragdoll.
    Collider* HitVolume() const;

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnFirstFrame() override;

private:
    void ShowFace(SFaceAnim face);

    /// Activate has run: an enemy with health has none before, so a stray from the level
    /// before (a body flung on, a blast) would otherwise kill it at once.
    bool _activated = false;
};

} // namespace clawline
