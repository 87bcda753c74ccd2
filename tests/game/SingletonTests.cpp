#include "GameFixture.h"
#include "game/levels/LevelManager.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

using SingletonTest = GameFixture;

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
    first.Worlds.resize(2);
    GetScene().Destroy(first.Node());
    Step();
    LevelManager& second = LevelManager::Instance();
    EXPECT_TRUE(second.Worlds.empty());
    EXPECT_EQ(MissingLogs(), 2);

    // A new engine (a new process, or a scene load) never hands back the old object.
    RestartEngine();
    EXPECT_TRUE(LevelManager::Instance().Worlds.empty());
    EXPECT_EQ(MissingLogs(), 3);
}

} // namespace
} // namespace clawline::test
