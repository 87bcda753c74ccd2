#include "enemies/EnemyController.h"

#include "economy/EffectMgr.h"
#include "enemies/Bomb.h"
#include "enemies/EnemyAI.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/ObjectPooler.h"
#include "enemies/RagdollController.h"
#include "enemies/Throwable.h"
#include "enemies/UIHealthbar.h"
#include "game/GameManager.h"
#include "platform/graphics/Material.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Wait.h"
#include "services/SoundManager.h"

#include <algorithm>

namespace clawline {

namespace {

/// How hard a killing blow flings an enemy with health away from what hit it, per metre
/// between the two.
constexpr float FLING = 50.0f;
constexpr float BOMB_DELAY = 0.25f;
constexpr ColorRGBA GREY{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

void EnemyController::OnFirstFrame() {
    // From here on the enemy is a root of its own: what hits it is told apart by its root.
    Node().SetParent(nullptr, true);
    if (clawline::EnemyAI* ai = EnemyAI.Get()) ai->SetEnabled(false);
    ShowFace({StartingFace, 0});
}

void EnemyController::ShowFace(SFaceAnim face) {
    if (FaceExpressionHandler* handler = Face.Get()) handler->SetAnimation(face);
}

void EnemyController::ChangeFace(EFaceAnimName face, int num) {
    ShowFace({face, static_cast<float>(num)});
}

void EnemyController::Activate() {
    _activated = true;
    if (!IsDead)
        if (clawline::EnemyAI* ai = EnemyAI.Get()) ai->SetEnabled(true);
    if (MaxHealth <= 0) return;
    NoGrab = true;
    Health = MaxHealth;
    if (Healthbar) return; // a bar once taken is kept, and not set up again
    SceneNode* bar =
        ObjectPooler::Instance().SpawnFromPool("Healthbar", Node().Position(), Quat::Identity());
    UIHealthbar* healthbar = bar ? bar->GetComponent<UIHealthbar>() : nullptr;
    Healthbar = healthbar;
    if (healthbar) healthbar->Setup(Node(), {HealthbarOffset.x, HealthbarOffset.y, 0.0f});
}

void EnemyController::OnTriggerEnter(Collider& other) {
    ApplyDamage(other.Node(), 1);
}

void EnemyController::ApplyDamage(SceneNode& hitBy, int Damage) {
    SceneNode& root = hitBy.Root();
    if (&root == &Node().Root() || IsDead) return;
    // A living enemy that reaches the enemies' exit loses the level, hit or no hit.
    if (hitBy.CompareTag("EnemyExit")) GameManager::Instance().PlayerLose();

    // What does not count: anything not grabbable, living enemies (they never hurt each
    // other), a throwable that is not armed, a raised shield, a push-back under way.
    if (!root.CompareTag("Grab")) return;
    if (EnemyController* other = root.GetComponent<EnemyController>(); other && !other->IsDead)
        return;
    if (Throwable* throwable = hitBy.GetComponent<Throwable>(); throwable && !throwable->Activated)
        return;
    if (clawline::EnemyAI* ai = EnemyAI.Get(); ai && ai->CurrentState == EnemyState::Shield) return;
    if (Invulnerable) return;
    // Health is filled when the enemy's level begins; before that a hit has nothing to take.
    if (MaxHealth >= 1 && !_activated) return;

    EffectMgr::HapticVibrate(VibrateType::Light);
    SoundManager::Play(SoundEffect::Hit);
    ShowFace({EFaceAnimName::Pain, 0});
    Health = std::max(0, std::min(Health - Damage, MaxHealth));
    if (UIHealthbar* bar = Healthbar.Get()) {
        if (clawline::EnemyAI* ai = EnemyAI.Get()) ai->PushBack();
        bar->UpdateHealth(static_cast<float>(Health) / static_cast<float>(MaxHealth));
    }
    if (Health > 0) return;
    if (!Deactivated) Death();
    if (MaxHealth >= 1)
        if (Rigidbody* body = GetComponent<Rigidbody>())
            body->AddImpulse((hitBy.Position() - Node().Position()) * -FLING);
}

void EnemyController::Deactivate() {
    if (clawline::EnemyAI* ai = EnemyAI.Get()) ai->Disable();
    if (Deactivated) return;
    Deactivated = true;
    if (clawline::Animator* body = Animator.Get()) body->SetEnabled(false);
    if (RagdollController* ragdoll = Ragdoll.Get()) ragdoll->ToggleRagdoll(true);
    NoGrab = false;
    TurnGrey();
    OnDeActivate.Invoke();
}

void EnemyController::Death() {
    if (IsDead) return;
    IsDead = true;
    Deactivate();
    GameManager::Instance().EnemyDeath(*this);
    OnDeath.Invoke();
}

void EnemyController::TurnGrey() {
    MeshRenderer* renderer = ColorRenderer.Get();
    if (!renderer) return;
    // The shared list, not per-renderer copies: the body's parts share this enemy's own body
    // material, so greying it here greys the whole body and no other enemy.
    // In place: a kill during play copies no list.
    const std::vector<std::shared_ptr<Material>>& materials = renderer->SharedMaterials();
    if (materials.empty() || !materials[0]) return;
    Material& body = *materials[0];
    body.SetColor(GREY);
    body.SetMainTexture(nullptr);
    body.DisableKeyword("_EMISSION");
    renderer->MarkMaterialsShared();
}

Collider* EnemyController::HitVolume() const {
    for (const auto& component : Node().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && !dynamic_cast<CharacterBody*>(collider)) return collider;
    }
    return nullptr;
}

TimedRoutine EnemyController::TurnIntoBomb() {
    // Runs on the claw, so the enemy may be gone by the time it wakes.
    Ref<EnemyController> self(this);
    co_await Wait::Seconds(BOMB_DELAY);
    EnemyController* enemy = self.Get();
    if (!enemy) co_return;
    if (Collider* shape = enemy->HitVolume()) shape->SetIsTrigger(false);
    enemy->Node().AddComponent<Bomb>().Activated = true;
}

} // namespace clawline
