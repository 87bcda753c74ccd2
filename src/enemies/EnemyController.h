#pragma once

#include "enemies/EFaceAnimName.h"
#include "enemies/EnemyAI.h"
#include "enemies/FaceExpressionHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace clawline {

// Stand-in until the enemy controller lands: holds a level's values; the enemy stands inert.
class EnemyController final : public Component {
public:
    Event<> OnDeath;
    Event<> OnDeActivate;
    Ref<clawline::EnemyAI> EnemyAI;
    /// The body's animation controller (walk, punch, shield and taunt parameters).
    Ref<clawline::Animator> Animator;
    /// Set by the game manager on the stage's boss.
    bool IsBoss = false;
    Ref<FaceExpressionHandler> Face;
    EFaceAnimName StartingFace = EFaceAnimName::Angry;
    int MaxHealth = 0;
    int Health = 0;
    bool NoGrab = false;
    bool IsDead = false;
    bool Deactivated = false;
    bool Invulnerable = false;
    Vec2 HealthbarOffset;

    void Activate() {}
    void Deactivate() {}
    void Death() {}
    void ApplyDamage(SceneNode& /*hitBy*/, int /*Damage*/) {}
    void ChangeFace(EFaceAnimName /*face*/, int /*num*/) {}
};

} // namespace clawline
