/*
 * Checks the pool of reusable nodes, the rules for its set-up data and the explosion handed out
 * from it. A pooler fills its pools when the build ends, then SpawnFromPool gives the copies out
 * in turn without asking whether they are in use. Because an empty pool yields a null node, the
 * same data is also checked ahead of play, by the pooler and by the level check, against the tags
 * the game spawns. The explosion tests show what reuse asks of an effect: it must start afresh at
 * each spawn.
 */
#include "enemies/ExplosionEffect.h"
#include "enemies/ObjectPooler.h"
#include "enemies/ThrowableBuilder.h"
#include "game/levels/ValidateLevels.h"
#include "game/scenes/GameSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

class ObjectPoolerTest : public EngineFixture {
protected:
    /// A pooler of one pool of plain nodes.
    ObjectPooler& Pooler(int size, const std::string& tag = "Thing") {
        // The pool is added while the build is open, since the pooler makes its copies when the
        // build ends; pushed later, it would come too late.
        GetScene().BeginBuild();
        ObjectPooler& pooler = GetScene().CreateNode("Pooler").AddComponent<ObjectPooler>();
        pooler.pools.push_back({tag,
                                [](Scene& scene, SceneNode* parent) -> SceneNode& {
                                    return scene.CreateNode("Thing", parent);
                                },
                                size,
                                {}});
        GetScene().EndBuild();
        return pooler;
    }
};

TEST_F(ObjectPoolerTest, HandsOutTheCopyUsedLongestAgoActiveAndPlaced) {
    ObjectPooler& pooler = Pooler(2);
    ASSERT_EQ(pooler.Node().ChildCount(), 2u);
    EXPECT_FALSE(pooler.Node().Child(0).ActiveSelf()) << "made hidden";
    SceneNode* first = pooler.SpawnFromPool("Thing", {1, 2, 3}, Quat::Identity());
    SceneNode* second = pooler.SpawnFromPool("Thing", {4, 5, 6}, Quat::Identity());
    // With two copies the third spawn comes round to the first one again, still active, and moves
    // it from (1, 2, 3) to (7, 8, 9).
    SceneNode* third = pooler.SpawnFromPool("Thing", {7, 8, 9}, Quat::Identity());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(third, first) << "in use or not";
    EXPECT_TRUE(third->ActiveSelf());
    EXPECT_EQ(third->Position(), (Vec3{7, 8, 9}));
}

TEST_F(ObjectPoolerTest, AnUnknownTagOrAnEmptyPoolGivesNothing) {
    ObjectPooler& pooler = Pooler(0);
    // No pool has this tag, while the one asked for next exists with size 0. Callers get a null
    // node either way and must be ready for it.
    EXPECT_EQ(pooler.SpawnFromPool("Rocket", {}, Quat::Identity()), nullptr);
    EXPECT_EQ(pooler.SpawnFromPool("Thing", {}, Quat::Identity()), nullptr);
    EXPECT_TRUE(Log::Console().Contains(LogType::Error,
                                        "[ObjectPooler] The pool \"Thing\" holds no objects"));
}

TEST_F(ObjectPoolerTest, APoolOfNoCopiesForATagTheGameSpawnsIsReportedAtSetUpAndAtEachSpawn) {
    // The tag matters: the game spawns Rocket, so size 0 is reported as soon as the pooler is set
    // up. A tag the game does not spawn, such as Confetti in the cases below, may be empty.
    ObjectPooler& pooler = Pooler(0, "Rocket");
    EXPECT_TRUE(Log::Console().Contains(
        LogType::Error,
        "[ObjectPooler] ObjectPooler: /pools/0/size: the pool \"Rocket\" makes no copies, but "
        "the game spawns \"Rocket\""));
    EXPECT_EQ(pooler.SpawnFromPool("Rocket", {}, Quat::Identity()), nullptr);
    EXPECT_TRUE(Log::Console().Contains(LogType::Error,
                                        "[ObjectPooler] The pool \"Rocket\" holds no objects"));
}

// Maker for pools added to a list. Check is given no scene to build in, so it judges the list by
// its tags and sizes.
std::function<SceneNode&(Scene&, SceneNode*)> Plain() {
    return [](Scene& scene, SceneNode* parent) -> SceneNode& {
        return scene.CreateNode("Copy", parent);
    };
}

/// The game's own list with one change made to it.
std::vector<ObjectPooler::Pool>
GamePoolsWith(const std::function<void(std::vector<ObjectPooler::Pool>&)>& change) {
    // The change works on this call's own list, so the cases do not affect each other.
    std::vector<ObjectPooler::Pool> pools = GameSceneBuilder::Pools(nullptr);
    change(pools);
    return pools;
}

// A list of pools and the problem it should give. Path leads into the data with indexes from 0, so
// /pools/1/size is the size of the second pool.
struct PoolListCase {
    const char* Name;
    std::vector<ObjectPooler::Pool> Pools;
    /// The path of the one problem expected, or "" for none.
    std::string Path;
    std::string Message;
};

class PoolListTest : public ::testing::TestWithParam<PoolListCase> {};

TEST_P(PoolListTest, EveryTagTheGameSpawnsNeedsOnePoolWithCopies) {
    const PoolListCase& c = GetParam();
    std::vector<DataError> problems = ObjectPooler::Check(c.Pools, "ObjectPooler");
    if (c.Path.empty()) {
        // The streamed text is worked out just when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front().ToString();
        return;
    }
    // Asserted rather than expected, as the next lines read the first problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Path, c.Path);
    EXPECT_EQ(problems[0].Message, c.Message);
}

// The game's list has four pools, with Rocket at 1, Explosion at 2 and Bomb at 3, so one pushed on
// gets index 4; reordering the list breaks these cases. A size of -2 counts as no copies just like
// 0, and a missing pool is reported on /pools, having no entry of its own to point at.
INSTANTIATE_TEST_SUITE_P(
    Lists, PoolListTest,
    ::testing::Values(
        PoolListCase{"TheGamesOwn", GameSceneBuilder::Pools(nullptr), "", ""},
        PoolListCase{"AnEmptyRocketPool", GamePoolsWith([](auto& pools) { pools[1].size = 0; }),
                     "/pools/1/size",
                     "the pool \"Rocket\" makes no copies, but the game spawns \"Rocket\""},
        PoolListCase{"ANegativeSize", GamePoolsWith([](auto& pools) { pools[3].size = -2; }),
                     "/pools/3/size",
                     "the pool \"Bomb\" makes no copies, but the game spawns \"Bomb\""},
        PoolListCase{"NoExplosions",
                     GamePoolsWith([](auto& pools) { pools.erase(pools.begin() + 2); }), "/pools",
                     "no pool for \"Explosion\", which the game spawns"},
        PoolListCase{"ATagTwice", GamePoolsWith([](auto& pools) {
                         pools.push_back({"Bomb", Plain(), 1, {}});
                     }),
                     "/pools/4/tag", "a second pool for \"Bomb\""},
        PoolListCase{"AnEmptyPoolTheGameNeverSpawns", GamePoolsWith([](auto& pools) {
                         pools.push_back({"Confetti", Plain(), 0, {}});
                     }),
                     "", ""}),
    [](const ::testing::TestParamInfo<PoolListCase>& info) { return info.param.Name; });

TEST_F(ObjectPoolerTest, TheLevelCheckFailsOnAnEmptyPoolTheGameSpawnsFrom) {
    std::ostringstream shipped;
    EXPECT_TRUE(ValidateLevels(shipped)) << shipped.str();
    std::ostringstream broken;
    // The second argument takes the place of the game's own pools. Here Explosion is emptied, and
    // the report must name it and count it as the one problem.
    EXPECT_FALSE(ValidateLevels(broken, GamePoolsWith([](auto& pools) { pools[2].size = 0; })));
    EXPECT_NE(broken.str().find("ObjectPooler: /pools/2/size: the pool \"Explosion\" makes no "
                                "copies"),
              std::string::npos)
        << broken.str();
    EXPECT_NE(broken.str().find("; 1 problem"), std::string::npos) << broken.str();
}

/// The pool's explosion, made as the game scene makes it, under a camera.
class ExplosionTest : public EngineFixture {
protected:
    ExplosionTest() {
        SceneNode& eye = GetScene().CreateNode("Camera");
        eye.SetTag("MainCamera");
        // The ring's facing is checked against this point, so the two must be changed together.
        eye.SetPosition({0, 3, -6});
        eye.AddComponent<Camera>();
        GetScene().BeginBuild();
        ObjectPooler& pooler = GetScene().CreateNode("Pooler").AddComponent<ObjectPooler>();
        // A single copy, so a second spawn has to take the same node again.
        pooler.pools.push_back({"Explosion", ThrowableBuilder::BuildExplosion, 1, {}});
        GetScene().EndBuild();
        _pooler = &pooler;
    }
    SceneNode& Spawn(Vec3 at) { return *_pooler->SpawnFromPool("Explosion", at, Quat::Identity()); }

private:
    ObjectPooler* _pooler = nullptr;
};

TEST_F(ExplosionTest, GoesOffWhereThePoolPutsItFacesTheCameraAndHidesWhenDone) {
    SceneNode& node = Spawn({0, 1, 10});
    ExplosionEffect& effect = *node.GetComponent<ExplosionEffect>();
    Step();
    ASSERT_EQ(effect.PlayCount(), 1);
    for (const Particle& p : effect.Fireball->Particles())
        EXPECT_LT(Vec3::Distance(p.Position, {0, 1, 10}), 1.5f) << "not where the copy was made";
    // The ring lies flat around its up axis, so that axis must point at the camera. A dot product
    // above 0.999 allows less than 3 degrees of error.
    Vec3 axis = effect.Ring->Node().Rotation() * Vec3::Up();
    Vec3 toCamera = (Vec3{0, 3, -6} - Vec3{0, 1, 10}).Normalized();
    EXPECT_GT(Vec3::Dot(axis, toCamera), 0.999f) << "the ring is seen face on";
    Step(6);
    EXPECT_GT(effect.Ring->Node().LossyScale().x, 4.0f) << "the ring runs out";

    // The lifetime in frames at 60 per second, plus two for rounding; the seven frames already run
    // add further room.
    int frames = static_cast<int>(ExplosionEffect::LIFETIME * 60.0f) + 2;
    Step(frames);
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(ExplosionTest, ASpawnThatReachesItWhileItShowsSetsItOffAgainThere) {
    // Twenty frames, a third of a second, must end before the lifetime does, or this would test an
    // ordinary reuse of a finished copy; the assertion makes sure.
    SceneNode& node = Spawn({0, 1, 10});
    ExplosionEffect& effect = *node.GetComponent<ExplosionEffect>();
    Step(20);
    ASSERT_TRUE(node.ActiveSelf());
    // The node is still showing when it is spawned again, so the restart cannot depend on the
    // effect having run out and hidden itself.
    ASSERT_EQ(&Spawn({5, 1, 20}), &node) << "one copy";
    Step();
    EXPECT_EQ(effect.PlayCount(), 2);
    // One frame after the restart the age is about 0.017 seconds; had the first run gone on it
    // would be about 0.35.
    EXPECT_LT(effect.Age(), 0.05f);
    for (const Particle& p : effect.Fireball->Particles())
        EXPECT_LT(Vec3::Distance(p.Position, {5, 1, 20}), 1.5f);
}

} // namespace
} // namespace clawline::test
