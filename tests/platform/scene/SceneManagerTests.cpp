/*
 * Checks what a scene change frees, what it keeps and when a background load takes effect. The
 * fixture registers two small scenes, each with one Counter, whose static tallies show how many
 * components the change disabled and destroyed. Tests load a scene by name or by index, stepping
 * the engine where the load runs in the background.
 */
#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

class Counter final : public Component {
public:
    // Static, so the tallies can still be read after the components are gone.
    static inline int Destroyed = 0;
    static inline int Disabled = 0;

protected:
    void OnDisable() override { ++Disabled; }
    void OnDestroy() override { ++Destroyed; }
};

class SceneManagerTest : public test::EngineFixture {
protected:
    SceneManagerTest() {
        // Statics carry over from test to test in one process, so each test starts them at zero.
        Counter::Destroyed = Counter::Disabled = 0;
        // The order of registration gives the index: "Loading" is 0 and "Game" is 1.
        GetEngine().Scenes().Register(
            "Loading", [](Scene& s) { s.CreateNode("Title").AddComponent<Counter>(); });
        GetEngine().Scenes().Register("Game", [](Scene& s) {
            SceneNode& level = s.CreateNode("Level");
            s.CreateNode("Exit", &level).AddComponent<Counter>();
        });
    }
};

TEST_F(SceneManagerTest, ReloadFreesEverythingButSurvivors) {
    SceneManager& scenes = GetEngine().Scenes();
    ASSERT_TRUE(scenes.LoadScene("Loading"));
    SceneNode& keeper = GetScene().CreateNode("Keeper");
    keeper.MarkSurviveLoad();
    // Not marked itself; it survives because its parent does.
    SceneNode& keptChild = GetScene().CreateNode("KeptChild", &keeper);
    Ref<SceneNode> title(GetScene().FindNode("Title"));
    Ref<Counter> titleCounter(title->GetComponent<Counter>());
    Ref<SceneNode> kept(keptChild);
    ASSERT_TRUE(title);

    int loadedEvents = 0;
    scenes.SceneLoaded.Add([&](const std::string& name, int index) {
        ++loadedEvents;
        EXPECT_EQ(name, "Game");
        EXPECT_EQ(index, 1);
        EXPECT_NE(GetScene().FindNode("Level/Exit"), nullptr) << "built before the event";
    });
    ASSERT_TRUE(scenes.LoadScene("Game"));
    EXPECT_FALSE(title);
    EXPECT_FALSE(titleCounter);
    EXPECT_TRUE(kept);
    // One, from Title. The Counter on Game's Exit is new and still running.
    EXPECT_EQ(Counter::Disabled, 1);
    EXPECT_EQ(Counter::Destroyed, 1);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");
    EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
    // Keeper, carried over, and Level, newly built.
    EXPECT_EQ(GetScene().Roots().size(), 2u);
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager& scenes = GetEngine().Scenes();
    scenes.LoadScene("Loading");
    auto op = scenes.LoadSceneAsync(1);
    op->SetAllowSceneActivation(false);
    Step(SceneManager::LOAD_FRAMES);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    // However long it waits, the load stays at 0.9 until activation is allowed; the next step then
    // completes it.
    Step(30);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Loading");
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(scenes.ActiveSceneName(), "Game");
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedAndReportedDone) {
    auto op = GetEngine().Scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "Scene 'Nowhere'"), 1);
    // Two scenes are registered, so index 7 is out of range and the load reports false.
    EXPECT_FALSE(GetEngine().Scenes().LoadScene(7));
}

} // namespace
} // namespace clawline
