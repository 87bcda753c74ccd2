/*
 * Checks the size, place and lifetime of an enemy's health bar. The scale is tested as a plain
 * function of distance; the rest runs in the playfield, where the bar is placed in screen
 * coordinates worked out from the enemy's world position and the camera.
 */
#include "EnemyFixture.h"
#include "enemies/UIHealthbar.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Scene.h"
#include "player/CameraController.h"

#include <gtest/gtest.h>

namespace clawline::test {
namespace {

struct ScaleCase {
    const char* Name;
    float Distance;
    float Scale;
};

class HealthbarScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(HealthbarScale, ShrinksWithTheCameraDistanceDownToAQuarter) {
    // The values lie on 1 - distance / 45 with a floor of 0.25: 22.5 gives 0.5, 33.75 gives
    // exactly 0.25, and 40 would give 0.11 but stays at 0.25.
    EXPECT_NEAR(UIHealthbar::ScaleFor(GetParam().Distance), GetParam().Scale, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, HealthbarScale,
    ::testing::Values(ScaleCase{"AtTheTarget", 0.0f, 1.0f}, ScaleCase{"HalfWay", 22.5f, 0.5f},
                      ScaleCase{"AtTheFloor", 33.75f, 0.25f},
                      ScaleCase{"PastTheFloor", 40.0f, 0.25f}, ScaleCase{"Beyond", 90.0f, 0.25f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.Name; });

using HealthbarTest = EnemyFixture;

TEST_F(HealthbarTest, FollowsItsEnemyOnTheScreenAtTheOffset) {
    EnemyController& enemy =
        Spawn(EnemyKind::Walker, {2, 0, 10}, [](EnemyAI& ai, EnemyController& e) {
            ai.CurrentState = EnemyState::MoveForward;
            e.MaxHealth = 2;
            e.HealthbarOffset = {0, 2.4f};
        });
    enemy.Activate();
    Run(0.5f);
    SceneNode& bar = enemy.Healthbar->Node();
    Camera& camera = *CameraController::Instance().Camera;
    // Worked out from where the enemy is now, since it has walked for half a second. The offset is
    // added in the world, before projecting.
    Vec3 expected = camera.WorldToScreenPoint(enemy.Node().Position() + Vec3{0, 2.4f, 0});
    EXPECT_NEAR(bar.Position().x, expected.x, 0.5f);
    EXPECT_NEAR(bar.Position().y, expected.y, 0.5f);
    float scale =
        UIHealthbar::ScaleFor(Vec3::Distance(camera.Node().Position(), enemy.Node().Position()));
    EXPECT_NEAR(bar.LocalScale().x, scale, 1e-4f);
    // Keeps the scale check from passing on an unscaled bar.
    EXPECT_LT(scale, 1.0f);
}

TEST_F(HealthbarTest, GoesAwayAtNoHealthAndWhenItsEnemyIsHidden) {
    EnemyController& enemy = Tough({0, 0, 8});
    UIHealthbar& bar = *enemy.Healthbar;
    // Calls the bar directly, leaving the enemy's own health at 3.
    bar.UpdateHealth(0);
    EXPECT_FALSE(bar.Node().ActiveSelf()) << "at once, without waiting for the fill";

    EnemyController& other = Tough({2, 0, 8});
    UIHealthbar& second = *other.Healthbar;
    EXPECT_NE(&second, &bar);
    // The bar notices on the next frame, lets go of its target and hides itself.
    other.Node().SetActive(false);
    Step();
    EXPECT_FALSE(second.Node().ActiveSelf());
    EXPECT_FALSE(second.Target);
}

} // namespace
} // namespace clawline::test
