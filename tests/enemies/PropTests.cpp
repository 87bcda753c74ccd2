/*
 * Checks the level props: exit door, button, sliding mover, death plane, breakable crate and enemy
 * marker. Contacts are staged by calling a prop's trigger handler directly with the collider that
 * ShapeOf finds, so no real overlap has to be arranged; the tests then step frames and read the
 * prop's flags, bodies and recorded haptic calls. The haptics recorder is shared, so tests that
 * count its calls clear it just before the contact they measure. PropTest supplies the door, the
 * buttons and the touching objects, and the parameterised classes built on it run one check over a
 * table of cases.
 */
#include "EnemyFixture.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyController.h"
#include "enemies/Throwable.h"
#include "enemies/props/ButtonAnimator.h"
#include "enemies/props/ButtonPress.h"
#include "enemies/props/DeathPlane.h"
#include "enemies/props/DestroyBox.h"
#include "enemies/props/ExitDoor.h"
#include "enemies/props/LookAtCamera.h"
#include "enemies/props/PropBuilder.h"
#include "enemies/props/TransformMove.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/Services.h"
#include "player/CameraController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

CallRecorder& Haptics() {
    return Services::Recorder<NullHaptics>().Calls;
}

Collider& ShapeOf(SceneNode& node) {
    Collider* shape = node.GetComponent<Collider>();
    EXPECT_NE(shape, nullptr) << node.Name();
    return *shape;
}

/// The plain level of the enemy tests, with its exit door as the level builder makes it.
class PropTest : public EnemyFixture {
protected:
    SceneNode& ExitNode() { return *Manager().CurrentLevel->Exit; }
    ExitDoor& Door() { return *ExitNode().GetComponent<ExitDoor>(); }
    HingeJoint& Hinge(std::size_t leaf) {
        return *Door().Doors.at(leaf)->GetComponent<HingeJoint>();
    }

    /// Puts the door `distance` from the firing point, off to the side and up as well as
    /// ahead, so the reach is measured on all three axes.
    void DoorAt(float distance) {
        // The parts already square to 0.2304 + 0.1296 + 0.64 = 1, so normalising just trims
        // rounding. A distance of 10 puts the door 4.8 to the side, 3.6 up and 8 ahead of the
        // firing point.
        Vec3 way = Vec3{0.48f, 0.36f, 0.8f}.Normalized();
        ExitNode().SetPosition(FiringPoint().Position() + way * distance);
    }
    /// A dead walker, as it flies after a throw.
    EnemyController& DeadEnemy() {
        EnemyController& enemy = Walker({2, 0, 8});
        enemy.Death();
        Step();
        return enemy;
    }
    /// A bare node under the level with a trigger-free box shape: something that touches.
    SceneNode& Thing(const std::string& tag, int layer) {
        // As a child of the level node it shares the level's root, which lets the crate tests use
        // it as the level's own furniture. An empty tag leaves the node untagged.
        SceneNode& node = GetScene().CreateNode("Thing", &LevelNode(0));
        if (!tag.empty()) node.SetTag(tag);
        node.SetLayer(layer);
        node.AddComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
        return node;
    }
    // The listener holds a reference to `presses`, so the caller's counter has to outlive the
    // button. PlayerPress and Reusable are set before the button's first frame runs.
    ButtonPress& Button(bool playerPress, bool reusable, int& presses) {
        SceneNode& node = GetScene().CreateNode("Button", &LevelNode(0));
        node.SetPosition({3, 0.05f, 6});
        ButtonPress& button = PropBuilder::BuildButton(GetScene(), node, {1, 0.1f, 1});
        button.PlayerPress = playerPress;
        button.Reusable = reusable;
        button.OnPressed.Add([&presses] { ++presses; });
        Step();
        return button;
    }
};

struct DoorContact {
    std::string Name;
    /// What flies into the doorway.
    enum class What { DeadEnemy, LivingEnemy, ThrownCrate, CrateOnGround, Untagged } Touch;
    float Distance = 10;
    bool Opens = false;
};

class ExitDoorContactTest : public PropTest, public ::testing::WithParamInterface<DoorContact> {};

// The distance that counts is the one from the firing point to the door. The touching enemy stays
// at (2, 0, 8) whatever the row says, which works because the handler is called by hand and
// nothing has to lie in the doorway.
TEST_P(ExitDoorContactTest, OpensOnlyForWhatIsThrownDeadWithinReach) {
    const DoorContact& c = GetParam();
    DoorAt(c.Distance);
    SceneNode* touch = nullptr;
    switch (c.Touch) {
    case DoorContact::What::DeadEnemy:
        touch = &DeadEnemy().Node();
        break;
    case DoorContact::What::LivingEnemy:
        touch = &Walker({2, 0, 8}).Node();
        break;
    case DoorContact::What::ThrownCrate:
        touch = &Thing("Grab", LevelBuilder::THROWN_LAYER);
        break;
    case DoorContact::What::CrateOnGround:
        touch = &Thing("Grab", LevelBuilder::GROUND_LAYER);
        break;
    case DoorContact::What::Untagged:
        touch = &Thing("", LevelBuilder::THROWN_LAYER);
        break;
    }
    // Spawning or killing an enemy above may have left haptic calls behind, so counting starts
    // here.
    Haptics().Clear();
    Door().OnTriggerEnter(ShapeOf(*touch));

    EXPECT_EQ(Door().ExitTriggered, c.Opens);
    EXPECT_EQ(Claw().StartedExit, c.Opens) << "the player follows through the door";
    EXPECT_EQ(Haptics().Count("Play"), c.Opens ? 1 : 0);
    // Shut leaves are kinematic, so no motor or push can move them; opening has to release them
    // before the hinges can swing.
    for (const Ref<Rigidbody>& leaf : Door().Doors)
        EXPECT_EQ(leaf->IsKinematic(), !c.Opens);
}

// A door at 14.9 opens and one at 15.0 does not, so the reach of 15 is exclusive. The rows that
// stand at 5 are well inside it, leaving tag, layer or life to decide the result.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ExitDoorContactTest,
    ::testing::Values(
        DoorContact{"DeadEnemyJustInReach", DoorContact::What::DeadEnemy, 14.9f, true},
        DoorContact{"DeadEnemyAtTheReach", DoorContact::What::DeadEnemy, 15.0f, false},
        DoorContact{"LivingEnemy", DoorContact::What::LivingEnemy, 5, false},
        DoorContact{"ThrownCrate", DoorContact::What::ThrownCrate, 5, true},
        DoorContact{"GrabOffTheThrownLayer", DoorContact::What::CrateOnGround, 5, false},
        DoorContact{"UntaggedOnTheThrownLayer", DoorContact::What::Untagged, 5, false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(PropTest, ASecondContactWithTheOpenDoorsDoesNothing) {
    DoorAt(10);
    EnemyController& enemy = DeadEnemy();
    Door().OnTriggerEnter(ShapeOf(enemy.Node()));
    ASSERT_TRUE(Door().ExitTriggered);
    Haptics().Clear();
    // Opening drives the motor with a force of 1000. Wiping it to a default motor makes a second
    // drive visible: the force would be back at 1000 instead of 0.
    Hinge(0).SetMotor({});
    Door().OnTriggerEnter(ShapeOf(enemy.Node()));
    EXPECT_TRUE(Haptics().Calls().empty());
    EXPECT_EQ(Hinge(0).Motor().Force, 0.0f) << "the motors are not driven again";
}

struct HingeCase {
    std::string Name;
    float LowerLimit;
    float Velocity;
};

class ExitDoorHingeTest : public PropTest, public ::testing::WithParamInterface<HingeCase> {};

TEST_P(ExitDoorHingeTest, TheLowerLimitSaysWhichWayTheLeafSwings) {
    Hinge(0).SetLimits({GetParam().LowerLimit, 90});
    Door().OpenDoors();
    JointMotor motor = Hinge(0).Motor();
    EXPECT_EQ(motor.TargetVelocity, GetParam().Velocity);
    EXPECT_EQ(motor.Force, 1000.0f);
    EXPECT_FALSE(motor.FreeSpin);
    EXPECT_TRUE(Hinge(0).UseMotor());
    EXPECT_FALSE(Door().Doors[0]->IsKinematic());
}

INSTANTIATE_TEST_SUITE_P(Limits, ExitDoorHingeTest,
                         ::testing::Values(HingeCase{"MinusNinety", -90, -1000},
                                           HingeCase{"PastMinusNinety", -120, -1000},
                                           HingeCase{"JustShortOfMinusNinety", -89.9f, 1000},
                                           HingeCase{"Zero", 0, 1000}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(PropTest, TheShippedLeavesSwingOpenAwayFromThePlayer) {
    // As the claw's pull onto the exit opens them.
    Vec3 shut[2] = {Door().Doors[0]->Node().Position(), Door().Doors[1]->Node().Position()};
    Door().OpenDoors();
    EXPECT_TRUE(Door().ExitTriggered);
    Run(1.0f);
    EXPECT_LT(Hinge(0).Angle(), -80.0f) << "left leaf";
    EXPECT_GT(Hinge(1).Angle(), 80.0f) << "right leaf";
    // The leaves turn in opposite senses, yet both have to end further along +z. The angles alone
    // would not tell whether a leaf had opened towards the player.
    for (int leaf = 0; leaf < 2; ++leaf)
        EXPECT_GT(Door().Doors[leaf]->Node().Position().z, shut[leaf].z + 0.5f)
            << "leaf " << leaf << " opens into the doorway, away from the player";
}

struct PressCase {
    std::string Name;
    bool PlayerPress;
    std::string Tag;
    bool Presses;
};

class ButtonContactTest : public PropTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonContactTest, APlayerOnlyButtonIgnoresEverythingElse) {
    const PressCase& c = GetParam();
    int presses = 0;
    ButtonPress& button = Button(c.PlayerPress, false, presses);
    Haptics().Clear();
    button.OnTriggerEnter(ShapeOf(Thing(c.Tag, 0)));
    // Pressed and the haptic come with the contact itself. OnPressed follows later, so its count
    // is read after another 0.2 s.
    EXPECT_EQ(button.Pressed, c.Presses);
    EXPECT_EQ(Haptics().Of("Play"),
              c.Presses ? std::vector<std::string>{"Play(Selection)"} : std::vector<std::string>{});
    Run(0.2f);
    EXPECT_EQ(presses, c.Presses ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ButtonContactTest,
                         ::testing::Values(PressCase{"PlayerOnPlayerButton", true, "Player", true},
                                           PressCase{"GrabOnPlayerButton", true, "Grab", false},
                                           PressCase{"UntaggedOnPlayerButton", true, "", false},
                                           PressCase{"GrabOnAnyButton", false, "Grab", true},
                                           PressCase{"UntaggedOnAnyButton", false, "", true}),
                         [](const auto& info) { return info.param.Name; });

// Times from the first press: no event yet at 0.05 s, event fired by 0.15 s, further presses at
// 0.15 s and 0.35 s ignored, button open again by 0.65 s. The 0.6 s lock ends between the last two
// points.
TEST_F(PropTest, AReusableButtonIgnoresPressesWhileItAnimatesThenWorksAgain) {
    int presses = 0;
    ButtonPress& button = Button(false, true, presses);
    auto& animator = *button.GetComponent<ButtonAnimator>();
    button.HandlePressed();
    EXPECT_EQ(animator.CurrentState(), "Push");
    Run(0.05f);
    EXPECT_EQ(presses, 0) << "the event waits until the button is down";
    Run(0.1f);
    EXPECT_EQ(presses, 1);
    EXPECT_GT(animator.Depth(), 0.5f * animator.Travel) << "the cap sank";

    // Had this press counted, its event would have come within 0.15 s and shown in the check 0.2 s
    // later. The press after that one would show at the end of the test, as a third count where
    // two are expected.
    button.HandlePressed();
    Run(0.2f);
    button.HandlePressed();
    EXPECT_EQ(presses, 1) << "pressed twice within the 0.6 s";
    Run(0.3f);
    EXPECT_FALSE(button.Pressed);
    EXPECT_EQ(animator.CurrentState(), "Open");

    button.HandlePressed();
    Run(0.2f);
    EXPECT_EQ(presses, 2);
}

TEST_F(PropTest, AButtonThatIsNotReusableIsSpentByItsFirstPress) {
    int presses = 0;
    ButtonPress& button = Button(false, false, presses);
    button.HandlePressed();
    // One second is well past the 0.6 s lock of a reusable button, so a cap that is still down has
    // not merely been read too early.
    Run(1.0f);
    button.HandlePressed();
    Run(1.0f);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button.Pressed);
    EXPECT_EQ(button.GetComponent<ButtonAnimator>()->CurrentState(), "Push") << "stays down";
}

TEST_F(PropTest, AMoverStartsAsToldAndSlidesToItsEndAfterItsDelay) {
    auto mover = [&](bool startDisabled) -> TransformMove& {
        SceneNode& node = GetScene().CreateNode("Mover", &LevelNode(0));
        node.SetLocalPosition({0, -2, 6});
        TransformMove& move = node.AddComponent<TransformMove>();
        move.StartDisaled = startDisabled;
        move.Delay = 0.25f;
        move.CompleteTime = 0.5f;
        move.EndPos = {0, 0.5f, 6};
        return move;
    };
    TransformMove& hidden = mover(true);
    TransformMove& shown = mover(false);
    Step();
    EXPECT_FALSE(hidden.Node().ActiveSelf());
    EXPECT_TRUE(shown.Node().ActiveSelf());

    // The clock starts here: the delay ends at 0.25 s and the 0.5 s slide at 0.75 s. The checks
    // fall at 0.2 s, 0.5 s and 0.85 s, which is before the slide, halfway through its time and
    // after it.
    hidden.Move();
    EXPECT_TRUE(hidden.Node().ActiveSelf()) << "shown at once, before it moves";
    Run(0.2f);
    EXPECT_EQ(hidden.Node().LocalPosition(), (Vec3{0, -2, 6})) << "still waiting out its delay";
    Run(0.3f);
    float y = hidden.Node().LocalPosition().y;
    EXPECT_GT(y, -2.0f);
    EXPECT_LT(y, 0.5f) << "on its way";
    Run(0.35f);
    // The comparison is exact, so the slide has to finish on EndPos itself and leave no remainder
    // from its last frame.
    EXPECT_EQ(hidden.Node().LocalPosition(), (Vec3{0, 0.5f, 6}));
}

// Three outcomes are told apart: a living boss is killed and its node left active, a dead boss is
// passed over, and other things have the touched node switched off.
TEST_F(PropTest, ADeathPlaneKillsALivingBossAndHidesEverythingElse) {
    SceneNode& node = GetScene().CreateNode("DeathPlane", &LevelNode(0));
    node.SetPosition({0, -8, 10});
    DeathPlane& plane = PropBuilder::BuildDeathPlane(GetScene(), node, {40, 1, 40});
    Step();
    EXPECT_FALSE(node.Find("DebugView")->ActiveSelf()) << "invisible in play";

    EnemyController& boss = *Manager().CurrentStage->Boss;
    boss.Activate();
    plane.OnTriggerEnter(ShapeOf(boss.Node()));
    EXPECT_TRUE(boss.IsDead);
    EXPECT_TRUE(boss.Node().ActiveSelf()) << "the boss stays in view as it dies";
    // The boss is dead by now. Treating it like the other things that fall in would switch its
    // node off in the middle of its death.
    plane.OnTriggerEnter(ShapeOf(boss.Node()));
    EXPECT_TRUE(boss.Node().ActiveSelf()) << "a dead boss is left alone";

    EnemyController& walker = Walker({2, 0, 8});
    SceneNode& part = *Fist(walker).Parent();
    plane.OnTriggerEnter(ShapeOf(part));
    EXPECT_FALSE(part.ActiveSelf()) << "the part that fell in";
    EXPECT_TRUE(walker.Node().ActiveSelf()) << "only the part's own node";
    SceneNode& crate = Thing("Grab", LevelBuilder::THROWN_LAYER);
    plane.OnTriggerEnter(ShapeOf(crate));
    EXPECT_FALSE(crate.ActiveSelf());

    // ShowDebugView is static and would carry over into later tests, so it is put back after the
    // one frame that reads it. The view keeps the state that frame gave it, since no other frame
    // runs before the check.
    DeathPlane::ShowDebugView = true;
    Step();
    DeathPlane::ShowDebugView = false;
    EXPECT_TRUE(node.Find("DebugView")->ActiveSelf());
}

class DestroyBoxTest : public PropTest {
protected:
    /// A crate of two slats: three children, the last the burst. It stands on a ledge that is
    /// not there, so freed pieces have somewhere to fall.
    DestroyBox& Box() {
        SceneNode& node = GetScene().CreateNode("Box", &LevelNode(0));
        node.SetPosition({0, 2.5f, 6});
        DestroyBox& box = PropBuilder::BuildCrate(GetScene(), node, {1.2f, 1.2f, 1.2f}, 2, 20);
        Step();
        return box;
    }
    /// Something thrown from outside the level.
    SceneNode& Thrown(bool activated) {
        // The crate is made outside the level, so its root differs from the box's. Activated is
        // what tells a thrown object from one that rests or is held.
        SceneNode& node = Crate({0, 3, 2}).Node();
        node.AddComponent<Throwable>().Activated = activated;
        return node;
    }
};

// Three children less the burst make two pieces: children 0 and 1 become grabbable bodies that
// move freely, while child 2 stays active and untagged to show the burst.
TEST_F(DestroyBoxTest, ABoxOfThreeChildrenFreesTheFirstTwo) {
    DestroyBox& box = Box();
    ASSERT_EQ(box.Node().ChildCount(), 3u);
    Haptics().Clear();
    box.OnTriggerEnter(ShapeOf(Thrown(true)));

    EXPECT_TRUE(box.Broken);
    EXPECT_FALSE(box.GetComponent<Collider>()->Enabled());
    EXPECT_EQ(Haptics().Of("Play"), std::vector<std::string>{"Play(LightImpact)"});
    for (std::size_t i = 0; i < 2; ++i) {
        SceneNode& piece = box.Node().Child(i);
        EXPECT_TRUE(piece.CompareTag("Grab")) << piece.Name();
        EXPECT_FALSE(piece.GetComponent<Rigidbody>()->IsKinematic()) << piece.Name();
    }
    SceneNode& last = box.Node().Child(2);
    EXPECT_FALSE(last.CompareTag("Grab"));
    EXPECT_TRUE(last.ActiveSelf()) << "the burst";
    EXPECT_EQ(box.Particles->PlayCount(), 1);

    // The height is taken before the second of falling, so a drop of more than 1 unit shows that
    // gravity really acts on a freed piece.
    Vec3 at = box.Node().Child(0).Position();
    Run(1.0f);
    EXPECT_LT(box.Node().Child(0).Position().y, at.y - 1.0f) << "the pieces fall apart";
}

TEST_F(DestroyBoxTest, WhatRestsOrBelongsToTheLevelLeavesTheBoxWhole) {
    DestroyBox& box = Box();
    box.OnTriggerEnter(ShapeOf(Thrown(false)));
    EXPECT_FALSE(box.Broken) << "a resting or held throwable";
    box.OnTriggerEnter(ShapeOf(Thing("Grab", LevelBuilder::THROWN_LAYER)));
    EXPECT_FALSE(box.Broken) << "the level's own furniture shares its root";
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(box.Node().Child(i).GetComponent<Rigidbody>()->IsKinematic());

    // The same kind of crate that was ignored at rest breaks the box once it is activated, so the
    // refusals above came from its state and not from how it was built.
    box.OnTriggerEnter(ShapeOf(Thrown(true)));
    ASSERT_TRUE(box.Broken);
    Haptics().Clear();
    box.OnTriggerEnter(ShapeOf(Thrown(true)));
    EXPECT_TRUE(Haptics().Calls().empty()) << "a broken box breaks once";
    EXPECT_EQ(box.Particles->PlayCount(), 1);
}

TEST_F(PropTest, AMarkerShowsAndFacesTheCameraOnlyWhileItsEnemyIsActive) {
    EnemyController& enemy =
        Spawn(EnemyKind::Walker, {3, 0, 10},
              [](EnemyAI& ai, EnemyController&) { ai.CurrentState = EnemyState::Idle; });
    SceneNode& marker = PropBuilder::BuildMarker(GetScene(), enemy.Node());
    ASSERT_NE(marker.GetComponent<LookAtCamera>(), nullptr);
    SceneNode& sign = marker.Child(0);
    Step();
    EXPECT_FALSE(sign.ActiveSelf()) << "before its enemy is activated";

    enemy.Activate();
    Step();
    EXPECT_TRUE(sign.ActiveSelf());
    // For unit vectors a dot product above 0.999 leaves the marker at most about 2.5 degrees off
    // the direction to the camera.
    Vec3 toCamera = (CameraController::Find()->Node().Position() - marker.Position()).Normalized();
    EXPECT_GT(Vec3::Dot(marker.Forward(), toCamera), 0.999f);

    // The enemy is still alive here. Switching off its behaviour is enough to hide the sign, so
    // the marker follows the enabled state and not just death.
    enemy.EnemyAI->SetEnabled(false);
    Step();
    EXPECT_FALSE(sign.ActiveSelf());

    // On a node whose root has no behaviour at all.
    SceneNode& loose = GetScene().CreateNode("Loose", &LevelNode(0));
    SceneNode& child = GetScene().CreateNode("Sign", &loose);
    loose.AddComponent<LookAtCamera>();
    Step(2);
    EXPECT_FALSE(child.ActiveSelf());
}

} // namespace
} // namespace clawline::test
