/*
 * Checks when asking for a shared object finds one, makes one or returns null. LevelManager
 * belongs to the scene and is made with a log line if no active one exists; AdManager is made
 * silently on first use and survives scene loads; UIViewEnd is not made at all. The tests tell
 * finding from making by comparing addresses and counting those log lines.
 */
#include "GameFixture.h"
#include "ads/AdManager.h"
#include "game/levels/LevelManager.h"
#include "platform/core/Log.h"
#include "ui/UIViewEnd.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

using SingletonTest = GameFixture;

// Equal messages are counted separately, so making LevelManager twice gives 2.
int MissingLogs() {
    return Log::Console().CountStartingWith(LogType::Log, "[Singleton] Missing Instance. Adding ");
}

TEST_F(SingletonTest, AMissingInstanceIsMadeOnANodeNamedAfterItsType) {
    LevelManager& made = LevelManager::Instance();
    EXPECT_EQ(made.Node().Name(), "LevelManager");
    EXPECT_TRUE(
        Log::Console().Contains(LogType::Log, "[Singleton] Missing Instance. Adding LevelManager"));
    EXPECT_EQ(&LevelManager::Instance(), &made);
    EXPECT_EQ(MissingLogs(), 1);
}

TEST_F(SingletonTest, TheSceneOneIsFoundAndAnInactiveOneIsNot) {
    // The inactive one is created first, so a search that ignored activity would be likely to
    // return it.
    SceneNode& hidden = GetScene().CreateNode("Hidden");
    hidden.AddComponent<LevelManager>();
    hidden.SetActive(false);
    SceneNode& shown = GetScene().CreateNode("Shown");
    LevelManager& active = shown.AddComponent<LevelManager>();
    EXPECT_EQ(&LevelManager::Instance(), &active);
    EXPECT_EQ(MissingLogs(), 0);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplaced) {
    LevelManager& first = LevelManager::Instance();
    // Marks the first object by its contents, because a new object may be given the freed address
    // and comparing pointers would prove nothing.
    first.Worlds.resize(2);
    GetScene().Destroy(first.Node());
    Step();
    LevelManager& second = LevelManager::Instance();
    EXPECT_TRUE(second.Worlds.empty());
    EXPECT_EQ(MissingLogs(), 2);

    // A new engine (a new process, or a scene load) never hands back the old object.
    RestartEngine();
    EXPECT_TRUE(LevelManager::Instance().Worlds.empty());
    // The console keeps its entries across the restart, so the count goes on from 2.
    EXPECT_EQ(MissingLogs(), 3);
}

TEST_F(SingletonTest, ASurvivingOneIsMadeOnceOnItsOwnNodeAndOutlivesSceneLoads) {
    GetEngine().Scenes().Register("Game", [](Scene& s) { s.CreateNode("Level"); });
    AdManager& made = AdManager::Instance();
    EXPECT_EQ(made.Node().Name(), "AdManager");
    EXPECT_TRUE(made.Node().SurvivesLoad());
    // Asked after the loads whether the object still lives, which a plain reference cannot tell.
    Ref<AdManager> kept(made);
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    ASSERT_TRUE(GetEngine().Scenes().LoadScene("Game"));
    EXPECT_TRUE(kept);
    EXPECT_EQ(&AdManager::Instance(), kept.Get());
    EXPECT_EQ(GetScene().FindComponents<AdManager>().size(), 1u);
    EXPECT_EQ(MissingLogs(), 0) << "made on first use by design, not missing";
}

TEST_F(SingletonTest, FindNeverMakesOne) {
    std::size_t roots = GetScene().Roots().size();
    EXPECT_EQ(UIViewEnd::Instance(), nullptr) << "a view comes with its scene or not at all";
    EXPECT_EQ(LevelManager::Find(), nullptr);
    // An unchanged number of root nodes shows that neither lookup added one.
    EXPECT_EQ(GetScene().Roots().size(), roots);
    EXPECT_EQ(MissingLogs(), 0);

    SceneNode& hidden = GetScene().CreateNode("Hidden");
    LevelManager& inactive = hidden.AddComponent<LevelManager>();
    hidden.SetActive(false);
    EXPECT_EQ(LevelManager::Find(), nullptr);
    // Passing true widens the search to inactive nodes.
    EXPECT_EQ(LevelManager::Find(true), &inactive);
}

} // namespace
} // namespace clawline::test
