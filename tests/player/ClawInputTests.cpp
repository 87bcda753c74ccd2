#include "ClawFixture.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

class ClawInputTest : public ClawFixture {
protected:
    void SetUp() override { Load({PlainLevel(), PlainLevel()}); }

    /// A button across the top quarter of the screen (y above 720 of 960).
    void AddButton() {
        SceneNode& node = GetScene().CreateNode("TestCanvas");
        node.AddComponent<Canvas>().SortOrder = 50;
        RectTransform::Of(node).Stretch();
        RectTransform& button = RectTransform::Create(node, "Button");
        button.Set({0, 0.75f}, {1, 1}, {0.5f, 0.5f}, {}, {});
        button.Node().AddComponent<Image>();
    }
};

TEST_F(ClawInputTest, APressWithoutMovementNeverStartsALevel) {
    BetweenLevels();
    PointerDown(270, 300);
    Step(30);
    EXPECT_FALSE(Manager().EnemiesActivated);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive);

    // A second press far from the first is still no movement: the press frame reads the
    // pointer twice, so its own jump does not count.
    PointerUp(270, 300);
    Step();
    PointerDown(60, 800);
    Step(30);
    EXPECT_FALSE(Manager().EnemiesActivated);

    PointerMove(61, 800);
    Step();
    EXPECT_TRUE(Manager().EnemiesActivated);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming);
}

TEST_F(ClawInputTest, NoTouchStartsPlayWhileFlyingToTheNextLevel) {
    BetweenLevels();
    Claw().InTransition = true;
    Drag({270, 300}, {100, 0});
    EXPECT_FALSE(Manager().EnemiesActivated);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive);
}

TEST_F(ClawInputTest, ATouchFromThePlayFieldIsStillReadOverAButton) {
    AddButton();
    StartPlay();
    Drag({270, 300}, {0, 600}, 20);
    ASSERT_LT(Pitch(), -1.0f) << "the drag onto the button kept aiming";
    Release();
    EXPECT_EQ(Claw().PlayerState, PlayerState::Shooting) << "lifting over the button fires";
}

TEST_F(ClawInputTest, ATouchThatBeginsOnAButtonDoesNotStartPlay) {
    AddButton();
    BetweenLevels();
    Drag({270, 850}, {100, 0});
    Release();
    EXPECT_FALSE(Manager().EnemiesActivated);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Inactive);
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
}

TEST_F(ClawInputTest, NothingIsReadWhileAnInterstitialShows) {
    StartPlay();
    Manager().AdShowing = true;
    Drag({270, 300}, {200, 100});
    Release();
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
    EXPECT_FLOAT_EQ(Pitch(), 0.0f);
    EXPECT_EQ(Claw().PlayerState, PlayerState::Aiming) << "no release was seen";

    // Between levels the same drag would start the next one.
    BetweenLevels();
    Manager().AdShowing = true;
    Drag({270, 300}, {200, 100});
    Release();
    EXPECT_FALSE(Manager().EnemiesActivated);

    Manager().AdShowing = false;
    Drag({270, 300}, {200, 100});
    EXPECT_TRUE(Manager().EnemiesActivated);
}

TEST_F(ClawInputTest, AFullWidthDragTurnsRotSpeedDegrees) {
    StartPlay();
    // Half the width, so the turn stays inside the yaw limit; nothing ahead to slow it.
    Drag({100, 300}, {270, 0}, 15);
    EXPECT_NEAR(Yaw(), Claw().NoTargetMoveSpeed / 2, 0.01f);
    // Up the screen aims up: a third of the height.
    Drag({270, 300}, {0, 320}, 15);
    EXPECT_NEAR(Pitch(), -Claw().NoTargetMoveSpeed / 3, 0.01f);
}

struct FarDrag {
    const char* Name;
    Vec2 Delta;
    float Yaw;
    float Pitch;
};

class AngleLimitTest : public ClawInputTest, public ::testing::WithParamInterface<FarDrag> {};

TEST_P(AngleLimitTest, HoldHoweverFarTheFingerGoes) {
    StartPlay();
    const FarDrag& drag = GetParam();
    // Forty frames of up to about a screen each, many screens in all.
    Drag({270, 480}, drag.Delta, 40);
    EXPECT_NEAR(Yaw(), drag.Yaw, 0.01f);
    EXPECT_NEAR(Pitch(), drag.Pitch, 0.01f);
    // And back the other way: the limit is a wall, not a wrap.
    Slide(Vec2{-drag.Delta.x, -drag.Delta.y}, 40);
    EXPECT_NEAR(Yaw(), -drag.Yaw, 0.01f);
    EXPECT_NEAR(Pitch(), -drag.Pitch, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Drags, AngleLimitTest,
                         ::testing::Values(FarDrag{"Right", {20000, 0}, 65, 0},
                                           FarDrag{"Left", {-20000, 0}, -65, 0},
                                           FarDrag{"Up", {0, 30000}, 0, -45},
                                           FarDrag{"Down", {0, -30000}, 0, 45},
                                           FarDrag{"UpAndRight", {20000, 30000}, 65, -45}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
