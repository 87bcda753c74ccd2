/*
 * Checks how what lies ahead of the claw decides its raycast state, its turning speed and the look
 * and place of the crosshair. Each test starts in play on plain levels, puts objects ahead of the
 * player and steps the engine before it reads results, because cast, speed and ring are updated by
 * a frame. The parameterized test pairs kinds of target and distances with the expected state; the
 * single tests cover the states in which the claw does not cast, the turn a drag gives, the blend
 * between looks and the ring's position on screen.
 */
#include "ClawFixture.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/time/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraController.h"
#include "player/Crosshair.h"
#include "ui/UIViewGame.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace clawline::test {
namespace {

class TargetingTest : public ClawFixture {
protected:
    void SetUp() override {
        Load({PlainLevel(), PlainLevel()});
        StartPlay();
    }

    // Looks the ring up anew on each call and dereferences it unchecked, so the game view must
    // already exist and hold a crosshair.
    Crosshair& Ring() {
        return *UIViewGame::Instance()->Node().GetComponentInChildren<Crosshair>(true);
    }
};

struct TargetCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* Name;
    /// Makes the thing the claw is aimed at; returns its node.
    std::function<SceneNode&(TargetingTest&)> Make;
    RaycastState Expected;
    // Kept apart from the state because being slowed is not the same as being takeable: an enemy
    // in state NoGrab slows the aim too, a wall does not.
    bool SlowsTheAim;
};

class TargetKindTest : public TargetingTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetKindTest, SetsTheCrosshairAndTheAimingSpeed) {
    const TargetCase& c = GetParam();
    SceneNode& target = c.Make(*this);
    Step();
    // Holds for the targets beyond reach as well: the cast still hits them and only the state
    // becomes None. Without this check a None could just mean that the target was missed.
    ASSERT_EQ(Claw().CrosshairHit().HitNode.Get(), &target) << "the cast sees it";
    EXPECT_EQ(Claw().RaycastState, c.Expected);
    EXPECT_FLOAT_EQ(Claw().RotSpeed,
                    c.SlowsTheAim ? Claw().TargetMoveSpeed : Claw().NoTargetMoveSpeed);
    EXPECT_EQ(Ring().LastState(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetKindTest,
    ::testing::Values(
        TargetCase{"Crate",
                   [](TargetingTest& t) -> SceneNode& { return t.Crate(t.Ahead(6)).Node(); },
                   RaycastState::Grab, true},
        TargetCase{"PullPoint",
                   [](TargetingTest& t) -> SceneNode& { return t.PullPoint(t.Ahead(6)); },
                   RaycastState::Pull, true},
        TargetCase{"Enemy",
                   [](TargetingTest& t) -> SceneNode& {
                       return t.Enemy({0, 0, 6});
                   },
                   RaycastState::Grab, true},
        TargetCase{"NoGrabEnemy",
                   [](TargetingTest& t) -> SceneNode& {
                       return t.Enemy({0, 0, 6}, true);
                   },
                   RaycastState::NoGrab, true},
        TargetCase{"Wall", [](TargetingTest& t) -> SceneNode& { return t.Wall(t.Ahead(6)); },
                   RaycastState::None, false},
        TargetCase{"CrateJustInReach",
                   [](TargetingTest& t) -> SceneNode& {
                       // Together with the next case this brackets the limit of reach. Were
                       // ClawDistance 20, a crate put at 20.9 must read Grab and one at 21.2 None.
                       return t.Crate(t.Ahead(t.Claw().ClawDistance + 0.9f)).Node();
                   },
                   RaycastState::Grab, true},
        TargetCase{"CrateBeyondReach",
                   [](TargetingTest& t) -> SceneNode& {
                       return t.Crate(t.Ahead(t.Claw().ClawDistance + 1.2f)).Node();
                   },
                   RaycastState::None, false},
        TargetCase{"PullPointBeyondReach",
                   [](TargetingTest& t) -> SceneNode& {
                       return t.PullPoint(t.Ahead(t.Claw().ClawDistance + 1.2f));
                   },
                   RaycastState::None, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TargetingTest, OnlyTheMarkOfWhatCannotBeGrabbedShowsTheCross) {
    SceneNode& mark = *Ring().Node().Find("NoGrab");
    SceneNode& enemy = Enemy({0, 0, 6}, true);
    Step();
    EXPECT_TRUE(mark.ActiveSelf());
    // Takes the target away without moving the aim; the state and the mark change only with the
    // next Step.
    enemy.SetActive(false);
    Step();
    EXPECT_EQ(Claw().RaycastState, RaycastState::None);
    EXPECT_FALSE(mark.ActiveSelf());
}

TEST_F(TargetingTest, WhileTheClawIsOutOrHoldingNothingIsCast) {
    Crate(Ahead(4));
    Step();
    ASSERT_EQ(Claw().RaycastState, RaycastState::Grab);
    Tap();
    Step();
    EXPECT_EQ(Claw().RaycastState, RaycastState::Shooting);
    EXPECT_FLOAT_EQ(Claw().RotSpeed, Claw().NoTargetMoveSpeed);
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    ASSERT_TRUE(Claw().HasObject);
    // A crate at this distance reads as Grab when the claw is empty, so the Launch below shows
    // that a held object decides the state and not what lies ahead.
    Crate(Ahead(6));
    Step();
    EXPECT_EQ(Claw().RaycastState, RaycastState::Launch);
    EXPECT_FLOAT_EQ(Claw().RotSpeed, Claw().NoTargetMoveSpeed);
}

TEST_F(TargetingTest, ASlowerAimOverATargetTurnsLess) {
    Crate(Ahead(8));
    Step();
    ASSERT_FLOAT_EQ(Claw().RotSpeed, Claw().TargetMoveSpeed);
    // A few pixels: the crate stays under the crosshair the whole way.
    Drag({270, 300}, {5.4f, 0}, 3);
    // 5.4 pixels are to turn the view by a hundredth of RotSpeed, which in proportion makes 540
    // pixels worth the whole of it. If the aim left the crate on the way, the faster speed would
    // apply and the yaw would come out larger.
    EXPECT_NEAR(Yaw(), Claw().TargetMoveSpeed / 100, 1e-3f);
}

TEST_F(TargetingTest, TheCrosshairBlendsToANewLookOnlyOnAChange) {
    Crosshair& ring = Ring();
    Image& image = *ring.Node().GetComponent<Image>();
    RectTransform& rect = *ring.Node().GetComponent<RectTransform>();
    // The looks are indexed by the enum's value, so their order has to follow RaycastState.
    const CrosshairState& grab = ring.CrosshairStates[static_cast<std::size_t>(RaycastState::Grab)];

    Step(10); // the look of the start has blended in
    // The count covers every running tween, so it is taken after the first blend has ended; a
    // tween finishing later could hide a new one.
    std::size_t before = Tween::ActiveCount();
    ring.UpdateSprite(RaycastState::None);
    EXPECT_EQ(Tween::ActiveCount(), before) << "the look shown already";

    Crate(Ahead(6));
    Step();
    ASSERT_EQ(ring.LastState(), RaycastState::Grab);
    std::size_t blending = Tween::ActiveCount();
    EXPECT_GT(blending, before);
    // No frame runs between the two counts, so no tween can end in between and an equal count
    // means that no blend was started again.
    for (int i = 0; i < 3; ++i)
        ring.UpdateSprite(RaycastState::Grab);
    EXPECT_EQ(Tween::ActiveCount(), blending);

    Step(8);
    EXPECT_NEAR(image.Color.r, grab.Color.r, 1e-5f);
    EXPECT_NEAR(image.Color.g, grab.Color.g, 1e-5f);
    EXPECT_NEAR(image.Color.b, grab.Color.b, 1e-5f);
    EXPECT_NEAR(rect.Size().x, grab.Size.x, 1e-3f);
    EXPECT_NEAR(rect.Size().y, grab.Size.y, 1e-3f);
}

TEST_F(TargetingTest, TheCrosshairSitsOverWhatTheClawIsAimedAt) {
    Camera& camera = *CameraController::Instance().Camera;
    auto ringOnScreen = [&] { return Ring().Node().Position(); };
    // Nothing ahead: the ring shows where full reach ends.
    Step();
    // Computed before the crate exists and kept, so that the last check can compare the ring with
    // its old place.
    Vec3 reach =
        camera.WorldToScreenPoint(Head().Position() + Head().Forward() * Claw().ClawDistance);
    EXPECT_NEAR(ringOnScreen().x, reach.x, 1.0f);
    EXPECT_NEAR(ringOnScreen().y, reach.y, 1.0f);

    // A crate ahead: the ring moves onto it.
    SceneNode& crate = Crate(Ahead(7)).Node();
    Step();
    ASSERT_EQ(Claw().RaycastState, RaycastState::Grab);
    Vec3 onScreen = camera.WorldToScreenPoint(crate.Position());
    EXPECT_NEAR(ringOnScreen().x, onScreen.x, 1.0f);
    // Wider than the tolerance in x: the ring has to be on the crate, not exactly over its centre
    // in height.
    EXPECT_NEAR(ringOnScreen().y, onScreen.y, 12.0f);
    // Rules out a ring that stayed where it was, which would still be within one pixel of the old
    // place.
    EXPECT_GT(std::abs(ringOnScreen().y - reach.y), 20.0f);
}

} // namespace
} // namespace clawline::test
