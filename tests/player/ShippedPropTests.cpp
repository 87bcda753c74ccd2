/*
 * Checks the props of real levels: a button that moves something, the exit door, a box that
 * breaks, the sign over an enemy and the death plane. Each test first searches the level
 * definitions with a predicate and then plays the level found, so the predicate has to ask for
 * what the test will look up in the live scene. Take must come before ThrowAt: it ends with the
 * object home and the pointer down, and the throw is made by letting that pointer go.
 */
#include "ClawFixture.h"
#include "enemies/EnemyController.h"
#include "enemies/props/ButtonPress.h"
#include "enemies/props/DestroyBox.h"
#include "enemies/props/ExitDoor.h"
#include "enemies/props/LookAtCamera.h"
#include "enemies/props/TransformMove.h"
#include "game/Assets.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/StageData.h"
#include "game/states/GameStateMgr.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace clawline::test {
namespace {

/// Where a level stands in the shipped catalogue.
struct LevelAt {
    // All three count from zero, as they index the catalogue's lists and are written to the saved
    // record unchanged.
    int World = 0, Stage = 0, Level = 0;
};

// Goes depth first: a prop is tested before its children, and the search ends at the first match.
// A button nested in a group is therefore found too, and an empty list gives false.
bool AnyProp(const std::vector<PropDef>& props, const std::function<bool(const PropDef&)>& is) {
    for (const PropDef& p : props)
        if (is(p) || AnyProp(p.Children, is)) return true;
    return false;
}

/// The first shipped level (the boss's excepted) that passes `is`, so the tests follow the
/// content wherever it puts a prop.
std::optional<LevelAt> FirstShipped(const std::function<bool(const LevelDef&)>& is) {
    // A catalogue that fails to load gives the same empty result as one without a match, so the
    // test's ASSERT on it catches both.
    Result<CatalogueDef> catalogue = LevelLoader::LoadCatalogue(Assets::LevelsFolder());
    if (!catalogue) return std::nullopt;
    const std::vector<WorldDef>& worlds = catalogue.Value().Worlds;
    for (std::size_t w = 0; w < worlds.size(); ++w)
        for (std::size_t s = 0; s < worlds[w].Stages.size(); ++s) {
            const std::vector<LevelDef>& levels = worlds[w].Stages[s].Levels;
            // Leaves out the last level of the stage: of five levels, 0 to 3 are tried. Written as
            // l + 1 because size() - 1 would wrap around for an empty list.
            for (std::size_t l = 0; l + 1 < levels.size(); ++l)
                if (is(levels[l]))
                    return LevelAt{static_cast<int>(w), static_cast<int>(s), static_cast<int>(l)};
        }
    return std::nullopt;
}

/// The game as it ships, entered at a saved level and played with the pointer; nothing in the
/// level is added by hand.
class ShippedPropTest : public ClawFixture {
protected:
    void PlayFrom(LevelAt at) {
        PersistentData::Load();
        Record().CurrentWorld = at.World;
        Record().CurrentStage = at.Stage;
        Record().CurrentLevel = at.Level;
        PersistentData::Save();
        LoadGameScene();
        GameStateMgr& states = GameStateMgr::Instance();
        ASSERT_TRUE(GetEngine().RunUntil(
            [&] {
                return states.CurrentState == &GameStateMgr::MenuState && !states.InTransition();
            },
            600));
        // Starts play and stays down, so Take can aim at once.
        PointerDown(270, 480);
        ASSERT_TRUE(
            GetEngine().RunUntil([&] { return Claw().PlayerState == PlayerState::Aiming; }, 60));
        ASSERT_EQ(Manager().CurrentLevel.Get(), Manager().CurrentStage->Level(at.Level));
    }
    LevelData& Level() { return *Manager().CurrentLevel; }
    template <typename T> T& Find() {
        // Passing true takes in inactive nodes; the button test needs this to find its mover,
        // which is hidden at the start.
        T* found = Level().Node().GetComponentInChildren<T>(true);
        // ASSERT macros cannot be used in a function that returns a value, so it throws, which
        // GoogleTest reports as a failure of the test.
        if (!found) throw std::runtime_error("the level has none");
        return *found;
    }
    /// Grabs `target` with the finger held, waits until it is home, and holds the finger
    /// down again for the throw.
    void Take(SceneNode& target, float lift = 0) {
        // With a lift of 1 the aim is one unit above the node's position, as used for enemies;
        // crates are aimed at directly.
        ASSERT_TRUE(AimAt(target.Position() + Vec3{0, lift, 0}));
        ASSERT_EQ(Claw().RaycastState, RaycastState::Grab) << target.Name();
        Release();
        // Retracting is awaited first because the claw is still Aiming at the moment of the shot;
        // waiting for Aiming alone could end before the claw has left.
        ASSERT_TRUE(RunUntilState(PlayerState::Retracting, 60));
        ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
        PointerDown(270, 480);
        Step();
    }
    /// Throws what the claw holds at `target`.
    void ThrowAt(Vec3 target) {
        // With an empty claw, letting go would fire it instead of throwing.
        ASSERT_TRUE(Claw().HasObject);
        ASSERT_TRUE(AimAt(target));
        Release();
    }
    /// The level's living enemy nearest the firing point that the claw can take.
    SceneNode& NearestEnemy() {
        SceneNode* nearest = nullptr;
        // The first enemy that fits is taken as it is and then replaced only by a nearer one, so
        // at equal distance the earlier in the list stays.
        for (const Ref<EnemyController>& enemy : Level().Enemies)
            if (!enemy->IsDead && !enemy->NoGrab &&
                (!nearest || Vec3::Distance(enemy->Node().Position(), FiringPoint().Position()) <
                                 Vec3::Distance(nearest->Position(), FiringPoint().Position())))
                nearest = &enemy->Node();
        if (!nearest) throw std::runtime_error("no enemy to take");
        return *nearest;
    }
};

TEST_F(ShippedPropTest, AThrowOntoAButtonSlidesItsMoverIntoPlace) {
    // Both props are needed in one level: a button that does not wait for the player and has
    // something to do, and a crate to throw on it. Either may be nested.
    std::optional<LevelAt> at = FirstShipped([](const LevelDef& level) {
        return AnyProp(level.Props,
                       [](const PropDef& p) {
                           return p.Type == PropType::Button && !p.PlayerPress &&
                                  !p.OnPressed.empty();
                       }) &&
               AnyProp(level.Props, [](const PropDef& p) { return p.Type == PropType::Grabbable; });
    });
    ASSERT_TRUE(at) << "a shipped level has a button anything presses, and a thing to throw";
    PlayFrom(*at);
    ButtonPress& button = Find<ButtonPress>();
    TransformMove& mover = Find<TransformMove>();
    EXPECT_FALSE(mover.Node().ActiveSelf()) << "hidden until the button is pressed";
    const Vec3 end = mover.EndPos;

    Take(*Level().Node().Find("Grabbable"));
    ThrowAt(button.Node().Position());
    ASSERT_TRUE(GetEngine().RunUntil([&] { return button.Pressed; }, 120))
        << "the throw lands on it";
    EXPECT_TRUE(GetEngine().RunUntil([&] { return mover.Node().ActiveSelf(); }, 12));
    // The time allowed comes from the mover's own settings. With a delay of 0.5 s and a move of 1
    // s it is 1.5 * 60 + 10 = 100 steps.
    EXPECT_TRUE(GetEngine().RunUntil(
        [&] { return Vec3::Distance(mover.Node().LocalPosition(), end) < 1e-3f; },
        static_cast<int>((mover.Delay + mover.CompleteTime) * 60) + 10))
        << "slid into place";
}

TEST_F(ShippedPropTest, ADeadEnemyThrownThroughTheDoorOpensItAndTheClawFollows) {
    // Near enough that the throw counts, with an enemy to take.
    std::optional<LevelAt> at = FirstShipped([](const LevelDef& level) {
        // Half a unit inside the door's REACH, so the test does not hang on a distance right at
        // the limit.
        if (Vec3::Distance(level.Exit.Position, level.Spawn) >= ExitDoor::REACH - 0.5f)
            return false;
        for (const EnemyDef& enemy : level.Enemies)
            if (!enemy.NoGrab && enemy.MaxHealth == 0 && !enemy.Shield) return true;
        return false;
    });
    ASSERT_TRUE(at);
    PlayFrom(*at);
    ExitDoor& door = *Level().Exit->GetComponent<ExitDoor>();
    SceneNode& enemy = NearestEnemy();
    Take(enemy, 1);
    // Carrying the enemy home must not set the door off; only the throw may.
    EXPECT_FALSE(door.ExitTriggered);

    ThrowAt(Level().Exit->Position());
    // Read with no frame in between, so it is the throw itself that kills and not the landing.
    EXPECT_TRUE(enemy.GetComponent<EnemyController>()->IsDead) << "thrown, it is dead";
    ASSERT_TRUE(GetEngine().RunUntil([&] { return door.ExitTriggered; }, 120));
    EXPECT_TRUE(Claw().StartedExit);
    // One second is 60 steps, with ten to spare.
    EXPECT_TRUE(RunUntilState(PlayerState::Exit, 70)) << "a second after the throw";
    ASSERT_TRUE(RunUntilState(PlayerState::Inactive, 400)) << "the flight to the next level";
    // The search leaves out a stage's last level, so the next one is in the same stage and the
    // number simply goes up by one.
    EXPECT_EQ(Record().CurrentLevel, at->Level + 1);
}

TEST_F(ShippedPropTest, AThrowBreaksABoxWhosePiecesTheClawThenTakes) {
    std::optional<LevelAt> at = FirstShipped([](const LevelDef& level) {
        // Not in a group: the box must be there on every play.
        for (const PropDef& p : level.Props)
            if (p.Type == PropType::Box) return true;
        return false;
    });
    ASSERT_TRUE(at);
    PlayFrom(*at);
    DestroyBox& box = Find<DestroyBox>();
    SceneNode& enemy = NearestEnemy();
    Take(enemy, 1);
    ThrowAt(box.Node().Position());
    ASSERT_TRUE(GetEngine().RunUntil([&] { return box.Broken; }, 120));
    // The box's last child is not treated as a piece: of four children, 0 to 2 are checked.
    for (std::size_t i = 0; i + 1 < box.Node().ChildCount(); ++i) {
        SceneNode& piece = box.Node().Child(i);
        EXPECT_TRUE(piece.CompareTag("Grab")) << piece.Name();
        EXPECT_FALSE(piece.GetComponent<Rigidbody>()->IsKinematic()) << piece.Name();
    }

    // Once they have come to rest, the one nearest the player (the hit may knock some off the
    // floor).
    Step(120);
    SceneNode* resting = nullptr;
    auto away = [&](SceneNode& p) {
        return Vec3::Distance(p.Position(), FiringPoint().Position());
    };
    // Pieces that are inactive or have dropped below the floor are passed over. The test for an
    // empty resting comes before the distances are compared, so it is not dereferenced while null.
    for (std::size_t i = 0; i + 1 < box.Node().ChildCount(); ++i)
        if (SceneNode& p = box.Node().Child(i);
            p.ActiveInHierarchy() && p.Position().y > 0 && (!resting || away(p) < away(*resting)))
            resting = &p;
    ASSERT_NE(resting, nullptr);
    SceneNode& piece = *resting;
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    PointerDown(270, 480);
    Step();
    // Its top, which the claw meets before the floor it lies on.
    ASSERT_TRUE(AimAt(piece.Position() + Vec3{0, 0.2f, 0}));
    // A piece lying flat is a small target; this makes sure the aim met something that can be
    // taken before the shot is made.
    ASSERT_EQ(Claw().RaycastState, RaycastState::Grab);
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting, 60));
    EXPECT_EQ(Claw().HookedObject.Get(), piece.GetComponent<Rigidbody>()) << "a piece is taken";
}

TEST_F(ShippedPropTest, AMarkedEnemyShowsItsSignOnlyOnceItIsActive) {
    std::optional<LevelAt> at = FirstShipped([](const LevelDef& level) {
        for (const EnemyDef& enemy : level.Enemies)
            if (enemy.Marker) return true;
        return false;
    });
    ASSERT_TRUE(at);
    PlayFrom(*at);
    LookAtCamera* found = nullptr;
    // Keeps the first sign found in the enemies' order. The search takes in inactive nodes, so a
    // sign that is still hidden would be found as well.
    for (const Ref<EnemyController>& enemy : Level().Enemies)
        if (!found) found = enemy->Node().GetComponentInChildren<LookAtCamera>(true);
    ASSERT_NE(found, nullptr);
    LookAtCamera& marker = *found;
    Step();
    EXPECT_TRUE(marker.Node().Child(0).ActiveInHierarchy()) << "its enemy was activated with play";
    // The way back from the sign to its enemy is through the top of the tree, where the controller
    // sits.
    EnemyController& enemy = *marker.Node().Root().GetComponent<EnemyController>();
    enemy.Deactivate();
    Step();
    // ActiveSelf and not ActiveInHierarchy: the child must have been switched off itself, not
    // merely be hidden along with a parent.
    EXPECT_FALSE(marker.Node().Child(0).ActiveSelf());
}

TEST_F(ShippedPropTest, WhatIsThrownOffTheLevelVanishesInItsDeathPlane) {
    std::optional<LevelAt> at = FirstShipped([](const LevelDef& level) {
        return AnyProp(level.Props, [](const PropDef& p) { return p.Type == PropType::Grabbable; });
    });
    ASSERT_TRUE(at);
    PlayFrom(*at);
    SceneNode& crate = *Level().Node().Find("Grabbable");
    Take(crate);
    // Off the side of the floor and down, where nothing of the level stands.
    ThrowAt(FiringPoint().Position() + Vec3{6, -1.5f, 3});
    // Five seconds at 60 steps each, to leave time for the whole fall.
    EXPECT_TRUE(GetEngine().RunUntil([&] { return !crate.ActiveSelf(); }, 300))
        << "fell into the death plane";
}

} // namespace
} // namespace clawline::test
