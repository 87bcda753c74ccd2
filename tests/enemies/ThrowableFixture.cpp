/*
 * Turns a list of enemy records into a single running level and gives tests access to what stands
 * in it. Play has to come first, since EnemyAt and Floor read the loaded level; bombs and
 * collisions are then made by hand and passed to the code under test.
 */
#include "ThrowableFixture.h"

#include "enemies/Bomb.h"
#include "enemies/ObjectPooler.h"
#include "enemies/ThrowableBuilder.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelKinds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace clawline::test {

EnemyDef ThrowableFixture::Placed(EnemyKind kind, Vec3 position) {
    EnemyDef def = LevelKinds::Of(kind).Defaults;
    def.Kind = kind;
    def.Position = position;
    // Shield bearers and rocket enemies keep their own starting state, because the state is what
    // makes them hold a shield or load rockets. Other kinds are set to Idle, whatever their
    // defaults say.
    if (def.StartingState != EnemyState::Shield && def.StartingState != EnemyState::Rocket)
        def.StartingState = EnemyState::Idle;
    def.ShouldPunch = false;
    return def;
}

void ThrowableFixture::Play(const std::vector<EnemyDef>& enemies) {
    LevelDef level = PlainLevel();
    level.Enemies = enemies;
    Load({level});
    StartPlay();
}

EnemyController& ThrowableFixture::EnemyAt(int index) {
    // An index outside the list throws. A negative one does too, as the cast turns it into a huge
    // number.
    return *Manager().CurrentLevel->Enemies.at(static_cast<std::size_t>(index));
}

SceneNode& ThrowableFixture::Floor() {
    return *LevelNode(0).Find("Floor");
}

Bomb& ThrowableFixture::MakeBomb(Vec3 position, bool armed, bool gravity) {
    GetScene().BeginBuild();
    SceneNode& node = GetScene().CreateNode("Bomb");
    node.SetPosition(position);
    ThrowableBuilder::DressBomb(GetScene(), node, ThrowableBuilder::BOMB_SIZE,
                                ThrowableBuilder::BOMB_MASS);
    // Gravity can be set only after DressBomb, which gives the node its body.
    node.GetComponent<Rigidbody>()->SetUseGravity(gravity);
    GetScene().EndBuild();
    Bomb& bomb = *node.GetComponent<Bomb>();
    bomb.Activated = armed;
    return bomb;
}

Collision ThrowableFixture::Against(SceneNode& other) {
    Collision collision;
    collision.OtherNode = &other;
    collision.OtherCollider = other.GetComponent<Collider>();
    // A node without a rigidbody leaves this empty, as static ground may.
    collision.OtherBody = other.GetComponent<Rigidbody>();
    return collision;
}

SceneNode* ThrowableFixture::LastSpawned(const std::string& tag) {
    auto& pools = ObjectPooler::Instance().poolDictionary;
    auto it = pools.find(tag);
    // An unknown tag and an empty pool both give null. Otherwise the copy may be inactive, so
    // callers check that as well.
    if (it == pools.end() || it->second.empty()) return nullptr;
    return it->second.back().Get();
}

} // namespace clawline::test
