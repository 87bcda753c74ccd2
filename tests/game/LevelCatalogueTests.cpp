/*
 * Exercises level loading and building from both ends: small catalogue and world files put through
 * the catalogue and the validator, and stage or world definitions built into a scene and inspected
 * node by node. The catalogue tests redirect the assets folder and write their files before the
 * first call to Worlds(), since its result is kept until Reload(). ValidateLevels reads the files
 * again on each call, so those tests can rewrite a file and validate twice. The assets override,
 * the cached catalogue and the log console are shared state that the assertions depend on.
 */
#include "GameFixture.h"
#include "enemies/Crown.h"
#include "enemies/EnemyController.h"
#include "enemies/props/ExitDoor.h"
#include "enemies/props/LoopDisable.h"
#include "enemies/props/ObjectSwap.h"
#include "game/Assets.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/StageData.h"
#include "game/levels/ValidateLevels.h"
#include "platform/core/Log.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/ClawController.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

namespace clawline::test {
namespace {

/// The catalogue read from a folder of the test's own; the shipped one again afterwards.
class CatalogueTest : public GameFixture {
protected:
    // The override names the assets folder while _levels is the levels folder inside it, so
    // Assets::LevelsFolder() and _levels meet at the same place.
    CatalogueTest() : _levels(DataFolder() / "assets" / "levels") {
        // The folder has to exist before Write is used, because an ofstream creates a file but not
        // its parent folders.
        std::filesystem::create_directories(_levels);
        Assets::SetOverride(DataFolder() / "assets");
        // Comes after the override, so that worlds kept from an earlier test are dropped and the
        // next read uses this folder.
        LevelCatalogue::Reload();
    }
    // Lifts the override before reloading; in the other order the catalogue could be read again
    // from the test's folder.
    ~CatalogueTest() override {
        Assets::SetOverride({});
        LevelCatalogue::Reload();
    }
    // Replaces any file of the same name, which lets a test change its catalogue halfway through.
    // The stream is a temporary, so the text is flushed and the file closed before the call
    // returns.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_levels / name) << text;
    }
    // Lifts the override for the copy, since with it in place LevelsFolder() would name the
    // destination instead of the source. copy_file throws if the file is already there, so each
    // name can be copied once per test.
    void CopyShipped(const std::string& name) {
        Assets::SetOverride({});
        std::filesystem::copy_file(Assets::LevelsFolder() / name, _levels / name);
        Assets::SetOverride(DataFolder() / "assets");
    }
    std::filesystem::path _levels;
};

TEST_F(CatalogueTest, WithNoPlayableWorldTheBuiltInStagePlays) {
    // The only world listed has no file, so nothing playable is left and the catalogue falls back
    // to one world with one stage.
    Write("catalogue.json", R"({"Worlds": ["gone.json"]})");
    const std::vector<WorldData>& worlds = LevelCatalogue::Worlds();
    ASSERT_EQ(worlds.size(), 1u);
    ASSERT_EQ(worlds[0].Stages.size(), 1u);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[Levels] "), 2);
    // A stage is held as a function that builds it, so calling it is what puts the nodes into the
    // scene.
    SceneNode& root = worlds[0].Stages[0](GetScene(), nullptr);
    EXPECT_GE(root.GetComponent<StageData>()->LevelCount(), 2);
}

TEST_F(CatalogueTest, TheBuiltInStagePassesTheStageChecks) {
    WorldDef world = LevelCatalogue::BuiltInWorld();
    for (const StageDef& stage : world.Stages) {
        Status checked = LevelLoader::CheckStage(stage, "built-in", "/Stages/0");
        EXPECT_TRUE(checked.IsOk()) << checked.ErrorText();
    }
}

TEST_F(CatalogueTest, ABadWorldIsLeftOutLoggedOnceAndTheOthersPlay) {
    CopyShipped("yard.json");
    // "Levels" holds a string where a list belongs, so the error should point at /Stages/0/Levels.
    Write("broken.json", R"({"Stages": [{"Levels": "many"}]})");
    Write("catalogue.json", R"({"Worlds": ["broken.json", "yard.json"]})");
    EXPECT_EQ(LevelCatalogue::Worlds().size(), 1u);
    // A second read would log the same errors again and turn the count of two below into four.
    EXPECT_EQ(LevelCatalogue::Worlds().size(), 1u) << "read once";
    ASSERT_EQ(Log::Console().CountStartingWith(LogType::Error, "[Levels] "), 2);
    // The colon after the path ends the match, so an error about something deeper, such as
    // /Stages/0/Levels/0, does not count.
    std::string expected = "[Levels] " + (_levels / "broken.json").string() + ": /Stages/0/Levels:";
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, expected), 1);
}

TEST_F(CatalogueTest, ValidationPrintsEveryProblemAndFailsOnAny) {
    CopyShipped("yard.json");
    CopyShipped("rooftops.json");
    Write("catalogue.json", R"({"Worlds": ["yard.json", "rooftops.json"]})");
    std::ostringstream good;
    EXPECT_TRUE(ValidateLevels(good));
    // These are totals over both shipped files, so adding or removing a stage in either one means
    // changing this text.
    EXPECT_NE(good.str().find("2 worlds, 10 stages"), std::string::npos) << good.str();
    EXPECT_NE(good.str().find("0 problems"), std::string::npos);

    // Rewrites the catalogue with no Reload(), so the second validation must see the new list by
    // itself.
    Write("catalogue.json", R"({"Worlds": ["yard.json", "rooftops.json", "gone.json"]})");
    std::ostringstream bad;
    EXPECT_FALSE(ValidateLevels(bad));
    // A file that cannot be read has no field to blame, so the problem is reported at the root
    // path "/".
    EXPECT_NE(bad.str().find((_levels / "gone.json").string() + ": /: "), std::string::npos)
        << bad.str();
}

TEST_F(CatalogueTest, ABadLookIsLoggedAndTheWorldPlaysInItsDefaultLook) {
    // Both looks are wrong in one file, so the test also shows that the first bad value does not
    // hide the second. The stage itself is complete, with a level and a boss, so the world has
    // something to play.
    Write("look.json", R"({"Fog": "murky", "Surface": {"Look": "Swamp"}, "Stages": [{
        "Levels": [{"Origin": [0, 0, 0], "Spawn": [0, 1.5, 0], "Exit": {"Position": [0, 1.75, 9]},
                    "Props": [{"Type": "Bomb", "Position": [0, 0.4, 4]}]}],
        "Boss": {"Position": [0, 0, 8]}}]})");
    Write("catalogue.json", R"({"Worlds": ["look.json"]})");
    const std::vector<WorldData>& worlds = LevelCatalogue::Worlds();
    ASSERT_EQ(worlds.size(), 1u) << "the world still plays";
    // Compared with a freshly made WorldDef rather than a written colour, so the test keeps
    // holding if the default changes.
    EXPECT_EQ(worlds[0].FogColor, WorldDef{}.Fog);
    std::string file = (_levels / "look.json").string();
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[Levels] " + file + ": /Fog: "), 1);
    EXPECT_EQ(
        Log::Console().CountStartingWith(LogType::Error, "[Levels] " + file + ": /Surface/Look: "),
        1);
    SceneNode& background = worlds[0].BackgroundObjects(GetScene(), nullptr);
    SceneNode* surface = background.Find("Surface");
    ASSERT_NE(surface, nullptr) << "the default surface";
    EXPECT_EQ(surface->Position().y, SurfaceDef{}.Height);
}

// The game plays a longer world, but the menu's tracker has a badge for only so many stages.
TEST_F(CatalogueTest, ValidationRefusesAWorldWithMoreStagesThanTheTrackerShows) {
    Assets::SetOverride({});
    std::ifstream in(Assets::LevelsFolder() / "yard.json");
    // The override can return at once because the stream already has the shipped file open.
    Assets::SetOverride(DataFolder() / "assets");
    nlohmann::json world = nlohmann::json::parse(in);
    // Copied by value, because the next line replaces the array it comes from and a reference
    // would be left dangling.
    const nlohmann::json stage = world["Stages"][0];
    world["Stages"] = nlohmann::json::array();
    // Fills the world exactly to the limit, which must still pass. The message expected below
    // speaks of 7 stages after one more is added, so the limit is 6.
    for (std::size_t i = 0; i < LevelLoader::WORLD_TRACKER_STAGES; ++i)
        world["Stages"].push_back(stage);
    Write("long.json", world.dump());
    Write("catalogue.json", R"({"Worlds": ["long.json"]})");
    std::ostringstream fits;
    EXPECT_TRUE(ValidateLevels(fits)) << fits.str();

    world["Stages"].push_back(stage);
    // Keeps the file name, so the catalogue written above still lists it.
    Write("long.json", world.dump());
    std::ostringstream over;
    EXPECT_FALSE(ValidateLevels(over));
    EXPECT_NE(
        over.str().find((_levels / "long.json").string() + ": /Stages: the world has 7 stages"),
        std::string::npos)
        << over.str();
    // Every stage is a copy of one that just passed, so the length is the sole problem. The
    // newline right after the singular word keeps a plural total from matching.
    EXPECT_NE(over.str().find("1 problem\n"), std::string::npos);
}

using LevelBuilderTest = GameFixture;

/// Every renderer under a node, the node's own included.
void CollectRenderers(SceneNode& node, std::vector<MeshRenderer*>& out) {
    // A node goes in before its children, so the list is in depth-first order.
    if (MeshRenderer* r = node.GetComponent<MeshRenderer>()) out.push_back(r);
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        CollectRenderers(node.Child(i), out);
}

// Looks at the node itself and then everything below it, stopping at the first collider. A false
// result therefore means the whole tree was walked.
bool HasCollider(SceneNode& node) {
    if (node.GetComponent<Collider>()) return true;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (HasCollider(node.Child(i))) return true;
    return false;
}

TEST_F(LevelBuilderTest, TheBackgroundReachesTheHorizonInFewMaterialsAndCollidesWithNothing) {
    WorldDef world;
    world.Surface.Look = SurfaceLook::Water;
    world.Surface.Height = -2.5f;
    // The three towers differ only in how far away they stand, so nothing in their look calls for
    // separate materials.
    for (float z : {20.0f, 60.0f, 100.0f}) {
        PropDef tower;
        tower.Type = PropType::Scenery;
        tower.Look = SceneryLook::Tower;
        tower.Position = {30, -2.5f, z};
        tower.Size = {10, 40, 10};
        tower.Colour = ColorRGBA::FromHex(0x5B4A6EFF);
        tower.Glow = ColorRGBA::FromHex(0xFFD27AFF);
        world.Background.push_back(tower);
    }
    SceneNode& root = LevelBuilder::BuildBackground(GetScene(), nullptr, world);

    SceneNode* surface = root.Find("Surface");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Position().y, -2.5f);
    std::vector<MeshRenderer*> sheet;
    CollectRenderers(*surface, sheet);
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_GE(sheet[0]->Node().LossyScale().x, 1000) << "out past the fog";
    EXPECT_EQ(sheet[0]->SharedMaterial()->Color(), SceneryBuilder::SurfaceColour(world))
        << "the water's own colour";

    std::vector<MeshRenderer*> renderers;
    CollectRenderers(root, renderers);
    // Holds addresses, so two materials of equal colour still count as two; only real sharing
    // keeps the set small.
    std::set<const Material*> materials;
    for (MeshRenderer* r : renderers)
        materials.insert(r->SharedMaterial().get());
    // One renderer is the water sheet, so the three towers bring at least ten between them, yet
    // they add just three materials to the water's one.
    EXPECT_GT(renderers.size(), 10u);
    EXPECT_EQ(materials.size(), 4u) << "water, walls, roofs and windows, shared by every tower";
    EXPECT_FALSE(HasCollider(root));
}

TEST_F(LevelBuilderTest, FloorsAboveTheSurfaceStandOnPlinthsDownToIt) {
    WorldDef world;
    world.Surface.Height = -30;
    LevelDef level;
    level.Spawn = {0, 1.5f, 0};
    level.Exit.Position = {0, 1.75f, 9};
    PropDef roof;
    roof.Type = PropType::Floor;
    // Centred at -0.25 and 0.5 thick, the floor spans -0.5 to 0. Its plinth must then fill -30 to
    // -0.5, a height of 29.5 centred at -15.25.
    roof.Position = {0, -0.25f, 5};
    roof.Size = {10, 0.5f, 20};
    PropDef sunk = roof;
    // The top of this floor is at -39.75, already below the surface at -30.
    sunk.Position = {0, -40, 5};
    level.Props = {roof, sunk};
    StageDef stage;
    stage.Levels = {level};
    stage.Boss.Kind = EnemyKind::Boss;
    stage.Boss.Position = {0, 0, 8};
    SceneNode& root = LevelBuilder::BuildStage(GetScene(), nullptr, stage, world);
    SceneNode& levelRoot = root.Child(0);
    std::vector<SceneNode*> floors;
    // Takes direct children only, in the order they were built, so floors[0] is expected to be the
    // roof and floors[1] the sunk one.
    for (std::size_t i = 0; i < levelRoot.ChildCount(); ++i)
        if (levelRoot.Child(i).Name() == "Floor") floors.push_back(&levelRoot.Child(i));
    ASSERT_EQ(floors.size(), 2u);
    SceneNode* plinth = floors[0]->Find("Plinth");
    ASSERT_NE(plinth, nullptr);
    // The plinth's centre less half its height gives its underside. Halving rounds, hence the
    // float comparison with a tolerance.
    EXPECT_FLOAT_EQ(plinth->Position().y - plinth->LossyScale().y / 2, -30) << "down to the street";
    EXPECT_FLOAT_EQ(plinth->Position().y + plinth->LossyScale().y / 2, -0.5f) << "up to the floor";
    EXPECT_EQ(plinth->GetComponent<Collider>(), nullptr) << "a look, not a wall";
    EXPECT_EQ(floors[1]->Find("Plinth"), nullptr) << "a floor under the surface needs none";
}

TEST_F(LevelBuilderTest, AStageStandsAsTheFileSaysWithTagsShapesAndGroups) {
    // This fixture has no level folder of its own, so the override is cleared to read the shipped
    // file.
    Assets::SetOverride({});
    Result<WorldDef> world = LevelLoader::LoadWorld(Assets::LevelsFolder() / "yard.json");
    ASSERT_TRUE(world.IsOk()) << world.ErrorText();
    // The names, counts and the loop number checked below belong to this one stage of yard.json
    // and change with it. The reference points into world, which must outlive it.
    const StageDef& def = world.Value().Stages[1];
    SceneNode& root = LevelBuilder::BuildStage(GetScene(), nullptr, def, world.Value());
    StageData& stage = *root.GetComponent<StageData>();
    // Stops the test on a mismatch, because the loop uses the built stage's index to reach into
    // def.Levels.
    ASSERT_EQ(stage.LevelCount(), static_cast<int>(def.Levels.size()));

    for (int i = 0; i < stage.LevelCount(); ++i) {
        LevelData& level = *stage.Level(i);
        const LevelDef& levelDef = def.Levels[static_cast<std::size_t>(i)];
        EXPECT_EQ(level.Node().Position(), levelDef.Origin);
        // A spawn point is written relative to its level, so the level's origin is added to get
        // the place in the scene.
        EXPECT_EQ(level.SpawnPoint->Position(), levelDef.Origin + levelDef.Spawn);
        SceneNode& exit = *level.Exit;
        EXPECT_TRUE(exit.CompareTag("Exit"));
        EXPECT_NE(exit.GetComponent<ExitDoor>(), nullptr);
        ASSERT_NE(exit.GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(exit.GetComponent<Collider>()->IsTrigger()) << "the claw passes the doorway";
        SceneNode* pull = exit.Find("Pull");
        ASSERT_NE(pull, nullptr);
        EXPECT_TRUE(pull->CompareTag("Pull"));
        EXPECT_EQ(pull->Parent(), &exit);
        // The boss is defined on the stage, not in a level's list, but is built into the last
        // level's enemies. In a stage of three levels, only i = 2 expects one more than its list
        // holds.
        std::size_t enemies = levelDef.Enemies.size() + (i + 1 == stage.LevelCount() ? 1 : 0);
        EXPECT_EQ(level.Enemies.size(), enemies) << "level " << i;
        for (auto& enemy : level.Enemies) {
            EXPECT_TRUE(enemy->Node().CompareTag("Grab"));
            EXPECT_EQ(enemy->Node().Layer(), LevelBuilder::THROWN_LAYER);
            EXPECT_NE(enemy->Node().GetComponent<Rigidbody>(), nullptr);
        }
    }
    // The boss of this stage wears a crown, and rocket enemies carry their launcher.
    SceneNode* crown = stage.Boss->Node().Parent()->Find("Crown");
    ASSERT_NE(crown, nullptr) << "beside its wearer, so the claw takes it as a thing of its own";
    ASSERT_NE(crown->GetComponent<Crown>(), nullptr);
    // Parent here is the crown's own field, not its place in the tree: the node is a sibling of
    // the boss but follows a node within the boss.
    EXPECT_TRUE(crown->GetComponent<Crown>()->Parent->IsChildOf(stage.Boss->Node()))
        << "it sits on its wearer's head";
    // Grabbing resolves a node to its root, and for the crown that must not lead to an enemy, or
    // taking the crown would take the boss as well.
    EXPECT_EQ(ClawController::RootOf(*crown).GetComponent<EnemyController>(), nullptr);
    EXPECT_EQ(stage.Boss->MaxHealth, def.Boss.MaxHealth);
    EXPECT_NE(stage.Level(0)->Node().Find("Rocketeer/Hips/Chest/RocketLauncher"), nullptr);

    // Groups: the loop-disabled crate and the three alternatives of the swap.
    EXPECT_EQ(
        stage.Level(0)->Node().Find("LoopDisable")->GetComponent<LoopDisable>()->LevelToDisable, 6);
    SceneNode* alternatives = stage.Level(1)->Node().Find("ObjectSwap/Alternatives");
    ASSERT_NE(alternatives, nullptr);
    ASSERT_EQ(alternatives->ChildCount(), 3u);
    // Of the alternatives, the first starts switched on and the next one off.
    EXPECT_TRUE(alternatives->Child(0).ActiveSelf());
    EXPECT_FALSE(alternatives->Child(1).ActiveSelf());

    // A shattering box: its pieces, then its burst last.
    SceneNode* box = stage.Level(0)->Node().Find("Box");
    ASSERT_NE(box, nullptr);
    // Three pieces and the burst make four children, which puts the burst at index 3.
    EXPECT_EQ(box->ChildCount(), 4u);
    EXPECT_EQ(box->Child(3).Name(), "Particles");
    EXPECT_TRUE(box->GetComponent<Collider>()->IsTrigger());
}

TEST_F(LevelBuilderTest, EveryShippedStageBuildsAndComesApartCleanly) {
    Assets::SetOverride({});
    // Drops worlds that may have been read under another assets folder, so the loop below covers
    // the shipped ones.
    LevelCatalogue::Reload();
    // Taken before anything is built, as the baseline that the count at the end must return to.
    std::uint32_t before = Object::LiveCount();
    for (const WorldData& world : LevelCatalogue::Worlds()) {
        // A world may come without a background, and calling an empty function would throw.
        if (world.BackgroundObjects)
            GetScene().Destroy(world.BackgroundObjects(GetScene(), nullptr));
        for (const NodeTemplate& make : world.Stages) {
            SceneNode& root = make(GetScene(), nullptr);
            StageData* stage = root.GetComponent<StageData>();
            ASSERT_NE(stage, nullptr);
            EXPECT_TRUE(stage->Boss);
            for (int i = 0; i < stage->LevelCount(); ++i) {
                LevelData& level = *stage->Level(i);
                // Both are checked before the lines below follow the exit, so a missing one ends
                // the test instead of crashing it.
                ASSERT_TRUE(level.SpawnPoint && level.Exit);
                EXPECT_TRUE(level.Exit->CompareTag("Exit"));
                EXPECT_TRUE(level.Exit->Find("Pull")->CompareTag("Pull"));
            }
            GetScene().Destroy(root);
        }
        // Runs after everything of this world has been handed to Destroy, so removal that waits
        // for a step is finished before the objects are counted.
        Step();
    }
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, ""), 0);
    // A node or component that outlived its stage or background would leave this count above the
    // baseline.
    EXPECT_EQ(Object::LiveCount(), before);
}

} // namespace
} // namespace clawline::test
