/*
 * Builds enemies into a running plain level for the enemy tests. Spawn does the work: it takes a
 * kind's defaults, builds the node under the first level, lets the caller change it and runs one
 * frame. Walker and Tough pass it their own set-ups, and Tough also activates the enemy.
 */
#include "EnemyFixture.h"

#include "enemies/EnemyBuilder.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelKinds.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace clawline::test {

EnemyFixture::EnemyFixture() {
    Load({PlainLevel()});
    StartPlay();
}

EnemyController& EnemyFixture::Spawn(EnemyKind kind, Vec3 position,
                                     const std::function<void(EnemyAI&, EnemyController&)>& setup) {
    EnemyDef def = LevelKinds::Of(kind).Defaults;
    def.Kind = kind;
    def.Position = position;
    GetScene().BeginBuild();
    SceneNode& node = LevelBuilder::BuildEnemy(GetScene(), LevelNode(0), def);
    EnemyController& enemy = *node.GetComponent<EnemyController>();
    // The changes must be in before EndBuild and the first frame, because the enemy starts from
    // them, as with its starting face.
    if (setup) setup(*enemy.EnemyAI, enemy);
    GetScene().EndBuild();
    Step();
    return enemy;
}

EnemyController& EnemyFixture::Walker(Vec3 position, float moveSpeed) {
    return Spawn(EnemyKind::Walker, position, [moveSpeed](EnemyAI& ai, EnemyController&) {
        ai.CurrentState = EnemyState::MoveForward;
        ai.MoveSpeed = moveSpeed;
    });
}

EnemyController& EnemyFixture::Tough(Vec3 position, int maxHealth) {
    EnemyController& enemy =
        Spawn(EnemyKind::Walker, position, [maxHealth](EnemyAI& ai, EnemyController& e) {
            ai.CurrentState = EnemyState::Idle;
            e.MaxHealth = maxHealth;
        });
    enemy.Activate();
    Step();
    return enemy;
}

SceneNode& EnemyFixture::Hitter(Vec3 position) {
    return Crate(position, nullptr, 20, false).Node();
}

SceneNode& EnemyFixture::Fist(EnemyController& enemy) {
    // The path must match the node names of the built skeleton; a renamed limb leaves nothing to
    // dereference.
    return *enemy.Node().Find("Hips/Chest/UpperArmRight/LowerArmRight/Hand");
}

} // namespace clawline::test
