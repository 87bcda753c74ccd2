/*
 * Builds small scenes by hand and checks three level components by what they leave behind: which
 * nodes are active, which face an enemy wears and how often a node was hidden or shown. A level's
 * enemy list is read as soon as MakeLevel returns, while LoopDisable and ObjectSwap are checked
 * after a Step. Fields are therefore filled in before EndBuild or, at the latest, before that
 * Step.
 */
#include "GameFixture.h"
#include "enemies/EnemyController.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/props/LoopDisable.h"
#include "enemies/props/ObjectSwap.h"
#include "game/levels/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

class LevelComponentsTest : public GameFixture {
protected:
    /// A level root with an enemy per starting face; the faces, each with the animation
    /// controller it drives, hang on child nodes.
    LevelData& MakeLevel(const std::vector<EFaceAnimName>& faces) {
        Scene& scene = GetScene();
        scene.BeginBuild();
        SceneNode& root = scene.CreateNode("Level");
        LevelData& level = root.AddComponent<LevelData>();
        SceneNode& group = scene.CreateNode("Group", &root);
        for (EFaceAnimName face : faces) {
            SceneNode& enemyNode = scene.CreateNode("Enemy", &group);
            auto& enemy = enemyNode.AddComponent<EnemyController>();
            enemy.StartingFace = face;
            SceneNode& faceNode = scene.CreateNode("Face", &enemyNode);
            faceNode.AddComponent<Animator>();
            enemy.Face = &faceNode.AddComponent<FaceExpressionHandler>();
        }
        // StartingFace and Face are set before this call. The tests read level.Enemies without a
        // Step, so the list has to be complete when EndBuild returns.
        scene.EndBuild();
        return level;
    }
};

TEST_F(LevelComponentsTest, ALevelWithoutEnemiesHasNothingToToggle) {
    LevelData& level = MakeLevel({});
    EXPECT_TRUE(level.Enemies.empty());
    level.ToggleEnemiesActive(true);
    level.ActivateEnemies();
    level.ChangeEnemyFaces(EFaceAnimName::Fear, false);
    EXPECT_TRUE(level.Enemies.empty());
}

TEST_F(LevelComponentsTest, EnemiesAreFoundInSubtreeOrderAndStartHidden) {
    LevelData& level = MakeLevel({EFaceAnimName::Angry, EFaceAnimName::Sleeping});
    ASSERT_EQ(level.Enemies.size(), 2u);
    EXPECT_EQ(level.Enemies[0]->StartingFace, EFaceAnimName::Angry);
    EXPECT_EQ(level.Enemies[1]->StartingFace, EFaceAnimName::Sleeping);
    for (auto& enemy : level.Enemies)
        EXPECT_FALSE(enemy->Node().ActiveSelf());
    level.ToggleEnemiesActive(true);
    // ActiveInHierarchy asks more than ActiveSelf: the group and the level root above the enemy
    // must be active as well.
    for (auto& enemy : level.Enemies)
        EXPECT_TRUE(enemy->Node().ActiveInHierarchy());
}

TEST_F(LevelComponentsTest, FacesChangeOnLivingEnemiesOnly) {
    LevelData& level =
        MakeLevel({EFaceAnimName::Angry, EFaceAnimName::Sleeping, EFaceAnimName::Idle});
    level.ToggleEnemiesActive(true);
    // The third enemy is marked dead and given its face by hand. That face differs from its
    // StartingFace, Idle, so both a forced face and a reset would show up as a change.
    level.Enemies[2]->IsDead = true;
    level.Enemies[2]->Face->currentFaceAnim = EFaceAnimName::Unconscious;

    level.ChangeEnemyFaces(EFaceAnimName::Fear, false);
    EXPECT_EQ(level.Enemies[0]->Face->currentFaceAnim, EFaceAnimName::Fear);
    EXPECT_EQ(level.Enemies[1]->Face->currentFaceAnim, EFaceAnimName::Fear);
    EXPECT_EQ(level.Enemies[2]->Face->currentFaceAnim, EFaceAnimName::Unconscious);

    // Back to each one's own face, whatever face is passed.
    level.ChangeEnemyFaces(EFaceAnimName::Scream, true);
    EXPECT_EQ(level.Enemies[0]->Face->currentFaceAnim, EFaceAnimName::Angry);
    EXPECT_EQ(level.Enemies[1]->Face->currentFaceAnim, EFaceAnimName::Sleeping);
    EXPECT_EQ(level.Enemies[2]->Face->currentFaceAnim, EFaceAnimName::Unconscious);
}

// One row of the table: the node hides when LevelToDisable is above zero and TotalLevel has
// reached it. With 5, a total of 4 still shows it and 5 hides it; with 0 or -3 it stays even at
// 100.
struct LoopCase {
    int LevelToDisable;
    int TotalLevel;
    bool Visible;
};

class LoopDisableTest : public GameFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopDisableTest, HidesFromItsLevelOn) {
    PersistentData::Load();
    Record().TotalLevel = GetParam().TotalLevel;
    SceneNode& node = GetScene().CreateNode("Hint");
    // The threshold is set after the component was added, so it must be read no earlier than the
    // Step below.
    node.AddComponent<LoopDisable>().LevelToDisable = GetParam().LevelToDisable;
    Step();
    EXPECT_EQ(node.ActiveSelf(), GetParam().Visible);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoopDisableTest,
                         ::testing::Values(LoopCase{5, 4, true}, LoopCase{5, 5, false},
                                           LoopCase{5, 6, false}, LoopCase{0, 100, true},
                                           LoopCase{-3, 100, true}, LoopCase{1, 0, true}),
                         [](const auto& info) {
                             const LoopCase& c = info.param;
                             // Test names may not hold a minus sign, so it is spelled out: {-3,
                             // 100, true} becomes GoneFromMinus3At100Shown.
                             return (c.LevelToDisable < 0 ? "GoneFromMinus" : "GoneFrom") +
                                    std::to_string(std::abs(c.LevelToDisable)) + "At" +
                                    std::to_string(c.TotalLevel) + (c.Visible ? "Shown" : "Hidden");
                         });

/// Counts how often its node is hidden and shown.
class VisibilityProbe final : public Component {
public:
    int Hidden = 0;
    int Shown = 0;

protected:
    void OnEnable() override { ++Shown; }
    void OnDisable() override { ++Hidden; }
};

class ObjectSwapTest : public GameFixture {
protected:
    // Starts with the first child active and the others hidden, and returns the parent of the
    // alternatives, not the node that carries ObjectSwap. That node is parent.Root().
    SceneNode& MakeSwap(int children) {
        Scene& scene = GetScene();
        scene.BeginBuild();
        SceneNode& root = scene.CreateNode("Swap");
        SceneNode& parent = scene.CreateNode("Alternatives", &root);
        for (int i = 0; i < children; ++i)
            scene.CreateNode("Alt", &parent).SetActive(i == 0);
        root.AddComponent<ObjectSwap>().Parent = &parent;
        scene.EndBuild();
        return parent;
    }
};

TEST_F(ObjectSwapTest, ASingleChildIsHiddenAndShownAgain) {
    SceneNode& parent = MakeSwap(1);
    VisibilityProbe& probe = parent.Child(0).AddComponent<VisibilityProbe>();
    // Adding the probe to an active node may already have counted an enable, so only the increase
    // after this point is checked.
    int shown = probe.Shown;
    Step();
    // The final state alone could not tell a swap from doing nothing, since the only child is
    // active before and after. The counters prove it went off and on once.
    EXPECT_EQ(probe.Hidden, 1);
    EXPECT_EQ(probe.Shown, shown + 1);
    EXPECT_TRUE(parent.Child(0).ActiveSelf());
}

TEST_F(ObjectSwapTest, ExactlyOneAlternativeIsShownAndEachCanBePicked) {
    std::set<std::size_t> picked;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeded before the swap is built, so the pick is repeatable wherever in the build or the
        // Step it is drawn.
        Random::SetSeed(seed);
        SceneNode& parent = MakeSwap(3);
        Step();
        int active = 0;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (parent.Child(i).ActiveSelf()) {
                ++active;
                picked.insert(i);
            }
        EXPECT_EQ(active, 1) << "seed " << seed;
        // Removes the whole tree, component included, so the next seed does not step an old swap
        // along with its own.
        GetScene().Destroy(parent.Root());
        Step();
    }
    // If the three picks are equally likely, 40 rounds miss one of them about three times in ten
    // million, and the fixed seeds keep the result the same on each run.
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(ObjectSwapTest, NoParentOrNoChildrenLeavesTheLevelAsBuilt) {
    // Two ways to have nothing to swap: this component's Parent is left unassigned, and the second
    // one gets a parent without children.
    SceneNode& lone = GetScene().CreateNode("Swap");
    lone.AddComponent<ObjectSwap>();
    SceneNode& empty = MakeSwap(0);
    Step();
    EXPECT_TRUE(lone.ActiveSelf());
    EXPECT_TRUE(empty.ActiveSelf());
    EXPECT_TRUE(empty.Root().ActiveSelf());
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
}

} // namespace
} // namespace clawline::test
