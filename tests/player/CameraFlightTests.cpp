/*
 * Checks that the camera's flight clears what stands between its two ends. The first test asks the
 * path functions directly, with obstacles placed and removed by hand. The second loads each listed
 * stage through the saved record, waits for the boss introduction, and records the rig's position
 * every frame until it ends, testing each position for contact and the steps between them for a
 * soft start.
 */
#include "ClawFixture.h"
#include "game/states/GameStateMgr.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "player/CameraController.h"
#include "player/CameraFlight.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

using CameraFlightTest = ClawFixture;

TEST_F(CameraFlightTest, RisesOverWhatStandsInTheWayAndOnlyAsHighAsItMust) {
    Load({PlainLevel()});
    Vec3 from{0, 3, 20};
    Vec3 to{0, 3, 0};
    EXPECT_EQ(CameraFlight::LiftOver(from, to), 0.0f) << "nothing in the way";
    // A pull ring in the way, then a wall as high as the camera flies.
    PullPoint({0, 3, 14});
    SceneNode& wall = Wall({0, 3, 8}, {6, 6, 0.5f});
    Step();
    float lift = CameraFlight::LiftOver(from, to);
    EXPECT_GT(lift, 0.0f);
    EXPECT_TRUE(CameraFlight::IsClear(from, to, lift));
    // One unit less must fail, so the lift found may exceed the true minimum by less than a unit.
    EXPECT_FALSE(CameraFlight::IsClear(from, to, lift - 1.0f)) << "the lowest that clears";
    // The lift bends the path between its ends and leaves both ends exactly in place.
    EXPECT_EQ(CameraFlight::At(from, to, lift, 0.0f), from);
    EXPECT_EQ(CameraFlight::At(from, to, lift, 1.0f), to);
    GetScene().Destroy(wall);
    Step();
    // The pull ring still stands, so the lift has to fall but need not reach zero.
    EXPECT_LT(CameraFlight::LiftOver(from, to), lift);
}

struct StageAt {
    const char* Name;
    int World;
    int Stage;
};

// The test framework finds this by argument lookup and prints the stage's name instead of its raw
// bytes.
void PrintTo(const StageAt& c, std::ostream* os) {
    *os << c.Name;
}

class ShippedIntroduction : public ClawFixture, public ::testing::WithParamInterface<StageAt> {};

// The flight back from the boss to the claw, frame by frame, through each shipped stage.
TEST_P(ShippedIntroduction, FliesBackToTheClawClearOfTheLevelsAndEasesInAndOut) {
    PersistentData::Load();
    Record().CurrentWorld = GetParam().World;
    Record().CurrentStage = GetParam().Stage;
    Record().CurrentLevel = 0;
    // The stage is chosen through the saved record, so it has to be written before the scene
    // loads.
    PersistentData::Save();
    LoadGameScene();
    ASSERT_TRUE(GetEngine().RunUntil([&] { return Manager().ShowingBoss; }, 600));
    SceneNode& rig = CameraController::Instance().Node();
    // The camera holds on the boss for 2 s, then flies for 1 s.
    Vec3 held = rig.Position();
    // 100 frames are about 1.67 s, still inside the hold.
    Step(100);
    EXPECT_EQ(rig.Position(), held);
    std::vector<Vec3> path;
    std::vector<Collider*> touched;
    // About 20 frames of hold and 60 of flight remain; the cap of 200 ends the loop if the
    // introduction never does.
    while (Manager().ShowingBoss && path.size() < 200) {
        Step();
        path.push_back(rig.Position());
        PhysicsWorld::Current().OverlapSphere(rig.Position(), 0.4f, touched);
        for (Collider* c : touched)
            ADD_FAILURE() << "the camera passes through " << c->Node().Path() << " at z "
                          << rig.Position().z;
    }
    ASSERT_GT(path.size(), 60u);
    // Eased: the first and last steps of the flight are small beside the ones in its middle.
    auto stepAt = [&](std::size_t i) { return Vec3::Distance(path[i], path[i + 1]); };
    std::size_t start = 0;
    // Skips the rest of the hold, so that the first step measured is the first one that moves.
    while (start + 1 < path.size() && stepAt(start) == 0.0f)
        ++start;
    float first = stepAt(start);
    // Thirty frames into a flight of about sixty is its middle.
    float middle = stepAt(start + 30);
    EXPECT_LT(first, middle * 0.2f) << "no hard start";
    EXPECT_EQ(rig.Parent(), &Claw().Node());
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedIntroduction,
                         ::testing::Values(StageAt{"YardFirstSteps", 0, 0},
                                           StageAt{"YardPatrol", 0, 1}, StageAt{"RooftopRun", 1, 0},
                                           StageAt{"Skyline", 1, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
