#include "enemies/Bomb.h"

#include "economy/EffectMgr.h"
#include "enemies/BombGlow.h"
#include "enemies/EnemyController.h"
#include "enemies/ObjectPooler.h"
#include "game/GameManager.h"
#include "game/levels/LevelData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/CameraController.h"
#include "services/SoundManager.h"

#include <vector>

namespace clawline {

namespace {

LevelData* CurrentLevel() {
    GameManager* manager = GameManager::Find();
    return manager ? manager->CurrentLevel.Get() : nullptr;
}

} // namespace

void Bomb::OnFirstFrame() {
    // Only the bombs of the levels and the pool are made with a fuse; one without is what a
    // super launch turned the thrown thing into.
    if (!Fuse && !GetComponent<BombGlow>()) Node().AddComponent<BombGlow>();
}

void Bomb::ActivateFuse() {
    if (SceneNode* fuse = Fuse.Get()) fuse->SetActive(true);
    if (LevelData* level = CurrentLevel()) level->ChangeEnemyFaces(EFaceAnimName::Fear, false);
}

void Bomb::OnCollision(const Collision& /*collision*/) {
    if (Activated) Explode();
}

void Bomb::Explode() {
    Vec3 at = Node().Position();
    // Held as handles: a death along the way may run anyone's handlers.
    std::vector<Ref<Collider>> shapes;
    for (Collider* shape : Physics::OverlapSphere(at, EXPLOSION_RADIUS))
        shapes.emplace_back(shape);
    for (const Ref<Collider>& ref : shapes) {
        Collider* shape = ref.Get();
        if (!shape) continue;
        SceneNode& node = shape->Node();
        if (EnemyController* enemy = node.GetComponent<EnemyController>()) {
            // A whole health bar at once; ApplyDamage still spares a raised shield and an enemy
            // being pushed back.
            if (enemy->MaxHealth <= 0)
                enemy->Death();
            else
                enemy->ApplyDamage(Node(), enemy->MaxHealth);
            enemy->ChangeFace(EFaceAnimName::Pain, 0);
        }
        if (node.CompareTag("Exit") || node.GetComponent<Bomb>()) continue;
        if (Rigidbody* body = shape->AttachedRigidbody())
            body->AddImpulse((node.Position() - at) * IMPULSE);
    }
    EffectMgr::Vibrate();
    SoundManager::Play(SoundEffect::Explosion);
    // The survivors' fright passes; only the dead keep their pain.
    if (LevelData* level = CurrentLevel()) level->ChangeEnemyFaces(EFaceAnimName::None, true);
    CameraController::Instance().Shake(SHAKE_TIME, SHAKE_STRENGTH);
    ObjectPooler::Instance().SpawnFromPool("Explosion", at, Quat::Identity());
    // A pooled bomb comes back from the pool as it went in: disarmed, its fuse out, so a bought
    // bomb handed out again does not go off where it lands.
    Activated = false;
    if (SceneNode* fuse = Fuse.Get()) fuse->SetActive(false);
    Node().SetActive(false);
}

} // namespace clawline
