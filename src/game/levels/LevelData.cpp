/*
 * Collects the level's enemies once, at creation, then passes each later command on to that stored
 * list, skipping entries whose Ref no longer yields an enemy.
 */
#include "game/levels/LevelData.h"

#include "enemies/EnemyController.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/SFaceAnim.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

void LevelData::OnCreate() {
    Enemies.clear();
    for (EnemyController* enemy : Node().GetComponentsInChildren<EnemyController>())
        Enemies.emplace_back(enemy);
    // Has to follow the loop: the toggle walks Enemies, so run earlier it would find an empty list
    // and hide nobody.
    ToggleEnemiesActive(false);
}

void LevelData::ToggleEnemiesActive(bool toggle) {
    for (const Ref<EnemyController>& enemy : Enemies)
        if (EnemyController* e = enemy.Get()) e->Node().SetActive(toggle);
}

void LevelData::SetSimulated(bool simulated) {
    Node().SetSimulated(simulated);
    for (const Ref<EnemyController>& enemy : Enemies)
        if (EnemyController* e = enemy.Get()) e->Node().SetSimulated(simulated);
}

void LevelData::ActivateEnemies() {
    for (const Ref<EnemyController>& enemy : Enemies)
        if (EnemyController* e = enemy.Get()) e->Activate();
}

void LevelData::ChangeEnemyFaces(EFaceAnimName face, bool startingFace) {
    for (const Ref<EnemyController>& enemy : Enemies) {
        EnemyController* e = enemy.Get();
        // The null test comes first because IsDead is read through e; a dead enemy keeps the face
        // it has.
        if (!e || e->IsDead) continue;
        if (FaceExpressionHandler* handler = e->Face.Get())
            handler->SetAnimation(SFaceAnim{startingFace ? e->StartingFace : face, 0});
    }
}

} // namespace clawline
