/*
 * Feeds JSON text and files to LevelLoader and checks both halves of its Result: the definitions
 * that were read and the list of problems. Most cases start from ValidWorld, change one spot by
 * JSON pointer and pass the text through Parse. A fault in a stage drops that stage, a fault in a
 * world's look falls back to a default, and a fault in the file as a whole leaves no world. The
 * last tests load the shipped catalogue and check that its levels use each kind listed in the
 * LevelKinds tables.
 */
#include "GameFixture.h"
#include "game/Assets.h"
#include "game/levels/LevelKinds.h"
#include "game/levels/LevelLoader.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

/// The smallest world that reads cleanly: two stages of a plain level and a boss level.
Json ValidWorld() {
    // The other tests address these entries by index: prop 1 is the button and prop 2 the mover it
    // names. Inserting or reordering props here shifts the pointers in the tables below.
    Json level0 = Json::parse(R"({
        "Origin": [0, 0, 0], "Spawn": [0, 1.5, 0], "Exit": {"Position": [0, 1.75, 8]},
        "Enemies": [{"Kind": "Walker", "Position": [0, 0, 5]}],
        "Props": [{"Type": "PullPoint", "Position": [0, 3, 4]},
                  {"Type": "Button", "Position": [1, 0, 3],
                   "OnPressed": [{"Node": "door", "Call": "TransformMove.Move"}]},
                  {"Type": "Mover", "Id": "door", "Position": [0, 0, 6], "EndPosition": [0, 2, 6]}]
    })");
    // Starts at z 20, past the first level's exit at z 8. The bomb is the thing to grab that the
    // last level of a stage must offer, so it cannot be dropped without making this world invalid.
    Json level1 = Json::parse(R"({
        "Origin": [0, 0, 20], "Spawn": [0, 1.5, 0], "Exit": {"Position": [0, 1.75, 12]},
        "Props": [{"Type": "Bomb", "Position": [0, 0.4, 4]}]
    })");
    // Both stages are the same, so a case can break one and still expect the other to survive.
    Json stage = {{"Name", "S"},
                  {"Levels", Json::array({level0, level1})},
                  {"Boss", Json::parse(R"({"Kind": "Boss", "Position": [0, 0, 8]})")}};
    return {{"Name", "W"},
            {"Sky", {{"Top", "#4A90E2"}, {"Bottom", "#CFE8FF"}}},
            {"Fog", "#CFE8FF"},
            {"Stages", Json::array({stage, stage})}};
}

// Returns the problems and, if asked, stores the world in out. The two are independent: a world
// can be present although problems were reported. When there is no world, out is cleared, so an
// old value never survives a failed read.
std::vector<DataError> Parse(const std::string& text, std::optional<WorldDef>* out = nullptr) {
    Result<WorldDef> world = LevelLoader::ParseWorld(text, "test.json");
    if (out) *out = world ? std::optional<WorldDef>(world.Value()) : std::nullopt;
    return world.Errors();
}

TEST(LevelLoaderTest, TheSmallestWorldReadsCleanly) {
    std::optional<WorldDef> world;
    std::vector<DataError> problems = Parse(ValidWorld().dump(), &world);
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    ASSERT_TRUE(world);
    ASSERT_EQ(world->Stages.size(), 2u);
    const StageDef& stage = world->Stages[0];
    ASSERT_EQ(stage.Levels.size(), 2u);
    EXPECT_EQ(stage.Levels[1].Origin, (Vec3{0, 0, 20}));
    EXPECT_EQ(stage.Boss.Kind, EnemyKind::Boss);
    // The walker gives no State, so this value comes from its kind.
    EXPECT_EQ(stage.Levels[0].Enemies[0].StartingState, EnemyState::MoveForward);
    EXPECT_EQ(world->Sky.Top, ColorRGBA::FromBytes(0x4A, 0x90, 0xE2));
}

TEST(LevelLoaderTest, KindGivesDefaultsAndFieldsOverrideThem) {
    Json world = ValidWorld();
    // The first enemy leaves everything to its kind. The second overrides ShouldPunch and Face but
    // not its state, which shows that a given field replaces only its own default.
    world[Pointer("/Stages/0/Levels/0/Enemies")] = Json::parse(R"([
        {"Kind": "ShieldBearer", "Position": [0, 0, 5]},
        {"Kind": "Puncher", "Position": [0, 0, 5], "ShouldPunch": false, "Face": "Sleeping"}
    ])");
    std::optional<WorldDef> out;
    ASSERT_TRUE(Parse(world.dump(), &out).empty());
    const auto& enemies = out->Stages[0].Levels[0].Enemies;
    EXPECT_EQ(enemies[0].StartingState, EnemyState::Shield);
    EXPECT_TRUE(enemies[0].Shield);
    EXPECT_EQ(enemies[1].StartingState, EnemyState::Idle);
    EXPECT_FALSE(enemies[1].ShouldPunch);
    EXPECT_EQ(enemies[1].StartingFace, EFaceAnimName::Sleeping);
}

TEST(LevelLoaderTest, ABossWithoutAKindIsABoss) {
    Json world = ValidWorld();
    // Replaces the whole boss record, so Kind is really absent. The values checked below must then
    // come from the boss defaults and not from those of an ordinary enemy.
    world[Pointer("/Stages/0/Boss")] = Json::parse(R"({"Position": [0, 0, 8]})");
    std::optional<WorldDef> out;
    ASSERT_TRUE(Parse(world.dump(), &out).empty());
    const EnemyDef& boss = out->Stages[0].Boss;
    EXPECT_EQ(boss.Kind, EnemyKind::Boss);
    EXPECT_TRUE(boss.NoGrab);
    EXPECT_EQ(boss.MaxHealth, 3);
    EXPECT_EQ(boss.Scale, 1.6f);
}

TEST(LevelKindsTest, EachKindHasOneRowAndOneName) {
    std::set<std::string_view> names;
    for (const LevelKinds::PropRow& row : LevelKinds::Props()) {
        // Compares addresses, not contents. If two rows had the same type, Of could return only
        // one of them and the other would fail here.
        EXPECT_EQ(&LevelKinds::Of(row.Type), &row) << row.Name;
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        EXPECT_NE(row.Build, nullptr) << row.Name;
    }
    // Prop names and enemy names are separate sets, so a prop and an enemy may share a name.
    names.clear();
    for (const LevelKinds::EnemyRow& row : LevelKinds::Enemies()) {
        EXPECT_EQ(&LevelKinds::Of(row.Kind), &row) << row.Name;
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        EXPECT_NE(row.Build, nullptr) << row.Name;
    }
}

// Every kind with no more than its required keys: it reads, and stands at its own default size.
TEST(LevelKindsTest, EachPropKindReadsFromItsRequiredKeysWithItsDefaults) {
    struct Minimal {
        PropType Type;
        const char* Record;
        Vec3 Size;
    };
    // The records also mark what is still acceptable: a button without OnPressed, a LoopDisable
    // with an empty Props list and an ObjectSwap whose single alternative is empty. An ObjectSwap
    // with no alternatives at all is refused, as the EmptyAlternatives case below shows.
    const Minimal kinds[] = {
        {PropType::PullPoint, R"({"Type": "PullPoint", "Position": [0, 3, 4]})", {1, 1, 1}},
        {PropType::Grabbable, R"({"Type": "Grabbable", "Position": [0, 1, 4]})", {1, 1, 1}},
        {PropType::Bomb, R"({"Type": "Bomb", "Position": [0, 1, 4]})", {0.8f, 0.8f, 0.8f}},
        {PropType::Box, R"({"Type": "Box", "Position": [0, 1, 4]})", {1, 1, 1}},
        {PropType::Button, R"({"Type": "Button", "Position": [0, 0, 4]})", {1, 1, 1}},
        {PropType::Mover,
         R"({"Type": "Mover", "Position": [0, 0, 4], "Id": "m", "EndPosition": [0, 1, 4]})",
         {1, 1, 1}},
        {PropType::DeathPlane, R"({"Type": "DeathPlane", "Position": [0, -8, 4]})", {40, 1, 40}},
        {PropType::Wall, R"({"Type": "Wall", "Position": [3, 1, 4]})", {1, 1, 1}},
        {PropType::Floor, R"({"Type": "Floor", "Position": [0, 0, 4]})", {10, 0.5f, 10}},
        {PropType::EnemyExit, R"({"Type": "EnemyExit", "Position": [0, 0, 9]})", {1, 1, 1}},
        {PropType::LoopDisable,
         R"({"Type": "LoopDisable", "LevelToDisable": 0, "Props": []})",
         {1, 1, 1}},
        {PropType::ObjectSwap, R"({"Type": "ObjectSwap", "Alternatives": [[]]})", {1, 1, 1}},
        {PropType::Scenery,
         R"({"Type": "Scenery", "Position": [20, 0, 4], "Look": "Tower"})",
         {1, 1, 1}},
    };
    Json world = ValidWorld();
    // This level already holds one bomb. The 13 records are appended after it, so kinds[0] is read
    // back as entry 1 and the list ends up with 14 entries.
    Json& props = world[Pointer("/Stages/0/Levels/1/Props")];
    for (const Minimal& kind : kinds)
        props.push_back(Json::parse(kind.Record));
    std::optional<WorldDef> out;
    std::vector<DataError> problems = Parse(world.dump(), &out);
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    const std::vector<PropDef>& read = out->Stages[0].Levels[1].Props;
    // Stops the test if the count is off, because the loop below indexes read by position.
    ASSERT_EQ(read.size(), std::size(kinds) + 1);
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i].Record);
        EXPECT_EQ(read[i + 1].Type, kinds[i].Type);
        EXPECT_EQ(read[i + 1].Size, kinds[i].Size);
    }
}

// Path is the JSON pointer the problem must carry exactly. Fragment only has to occur somewhere in
// the message, so the wording around it can change.
struct Expected {
    std::string Path;
    std::string Fragment;
};

struct BadLevelFile {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* Name;
    // A function, so the text is put together when the case runs and not when the table is filled.
    std::function<std::string()> Text;
    // The full list in the order reported: one extra problem fails the case just as a missing one
    // does.
    std::vector<Expected> Problems;
    /// Stages left after the bad ones are dropped; -1: the whole world is dropped.
    int StagesLeft;
};

// Returns a maker of the valid world with one value set at the pointer. A missing key is created,
// and an index equal to the length of a list appends: level 1 has one prop, so "Props/1" adds a
// second. The pointer text is kept as a bare pointer, so pass string literals.
std::function<std::string()> With(const char* pointer, Json value) {
    return [pointer, value] {
        Json w = ValidWorld();
        w[Pointer(pointer)] = value;
        return w.dump();
    };
}

std::function<std::string()> Without(const char* pointer) {
    return [pointer] {
        Json w = ValidWorld();
        Pointer p(pointer);
        // Erases by key, so the pointer must end in the key of an object, not in a list index. A
        // key that does not exist is silently ignored; the world then stays valid and the case
        // fails on its number of problems.
        w[p.parent_pointer()].erase(p.back());
        return w.dump();
    };
}

// Makes count copies of the second level, which is valid on its own, so that only their number can
// be wrong.
Json Levels(int count) {
    Json levels = Json::array();
    for (int i = 0; i < count; ++i) {
        Json l = ValidWorld()[Pointer("/Stages/0/Levels/1")];
        // Each exit lies 12 past its level's start and the next level starts 20 on. Level 2 begins
        // at z 40, beyond the exit at z 32, so the check on level order stays quiet.
        l["Origin"] = {0, 0, 20 * i};
        levels.push_back(l);
    }
    return levels;
}

// Wraps a bomb in depth LoopDisable groups. Nest(4) puts the fourth group at
// Props/0/Props/0/Props/0/Props/0, which is where the limit of 3 is reported.
Json Nest(int depth) {
    Json group = Json::parse(R"({"Type": "Bomb", "Position": [0, 0.4, 4]})");
    for (int i = 0; i < depth; ++i)
        group = {{"Type", "LoopDisable"}, {"LevelToDisable", 1}, {"Props", Json::array({group})}};
    // The loose bomb beside the groups gives the level something to grab that does not depend on
    // them, so the nesting is the only problem to report.
    return Json::array({group, Json::parse(R"({"Type": "Bomb", "Position": [0, 0.4, 4]})")});
}

// Each row breaks the valid world in one way, except EveryStageBroken. Problems of the file itself
// come first and leave no world; those inside a stage cost that stage and leave one. A missing key
// is reported at the record that lacks it, a bad value at the value.
std::vector<BadLevelFile> BadLevelFiles() {
    // Some rows rest on positions and scope. Exits at z 30 and z -5 are too far from, or behind,
    // the spawn at z 0. Moving level 1 to z 5 puts its start before the exit at z 8. Node names
    // are looked up per level, so a button in level 1 cannot reach the "door" of level 0. Of two
    // equal ids, the second is the one reported.
    return {
        {"NotJson", [] { return std::string(R"({"Stages": [)"); }, {{"", "parse error"}}, -1},
        {"RootNotObject", [] { return std::string("[]"); }, {{"", "expected an object"}}, -1},
        {"DeepNesting",
         [] { return std::string(5000, '[') + std::string(5000, ']'); },
         {{"", "nests 5000 levels deep"}},
         -1},
        {"MissingStages", Without("/Stages"), {{"", "missing \"Stages\""}}, -1},
        {"UnknownWorldKey", With("/Skye", Json::object()), {{"/Skye", "unknown key"}}, -1},
        {"LevelWithoutSpawn",
         Without("/Stages/1/Levels/0/Spawn"),
         {{"/Stages/1/Levels/0", "missing \"Spawn\""}},
         1},
        {"PositionNotAVector",
         With("/Stages/0/Levels/0/Enemies/0/Position", {1, 2}),
         {{"/Stages/0/Levels/0/Enemies/0/Position", "expected [x, y, z]"}},
         1},
        {"CoordinateNotANumber",
         With("/Stages/0/Levels/0/Spawn/1", "up"),
         {{"/Stages/0/Levels/0/Spawn/1", "expected a number"}},
         1},
        {"CoordinateFarAway",
         With("/Stages/0/Levels/0/Enemies/0/Position/2", 1e9),
         {{"/Stages/0/Levels/0/Enemies/0/Position/2", "outside"}},
         1},
        {"UnknownEnemyKind",
         With("/Stages/0/Levels/0/Enemies/0/Kind", "Dragon"),
         {{"/Stages/0/Levels/0/Enemies/0/Kind", "unknown value \"Dragon\""}},
         1},
        {"HealthOutOfRange",
         With("/Stages/0/Levels/0/Enemies/0/MaxHealth", 1000),
         {{"/Stages/0/Levels/0/Enemies/0/MaxHealth", "outside 0..100"}},
         1},
        {"HealthNotWhole",
         With("/Stages/0/Levels/0/Enemies/0/MaxHealth", 2.5),
         {{"/Stages/0/Levels/0/Enemies/0/MaxHealth", "not a whole number"}},
         1},
        {"UnknownFace",
         With("/Stages/0/Levels/0/Enemies/0/Face", "Smug"),
         {{"/Stages/0/Levels/0/Enemies/0/Face", "unknown face"}},
         1},
        {"ShieldStateWithoutShield",
         With("/Stages/0/Levels/0/Enemies/0/State", "Shield"),
         {{"/Stages/0/Levels/0/Enemies/0/Shield", "needs its shield"}},
         1},
        {"UnknownPropType",
         With("/Stages/0/Levels/1/Props/0/Type", "Trampoline"),
         {{"/Stages/0/Levels/1/Props/0/Type", "unknown value \"Trampoline\""}},
         1},
        {"TypoInAPropKey",
         With("/Stages/0/Levels/1/Props/0/Mas", 2),
         {{"/Stages/0/Levels/1/Props/0/Mas", "unknown key"}},
         1},
        {"ExitOutOfReach",
         With("/Stages/0/Levels/0/Exit/Position", {0, 1.75, 30}),
         {{"/Stages/0/Levels/0/Exit", "cannot be reached"}},
         1},
        {"ExitBehindThePlayer",
         With("/Stages/0/Levels/0/Exit/Position", {0, 1.75, -5}),
         {{"/Stages/0/Levels/0/Exit", "cannot be reached"}},
         1},
        {"ButtonNamesNoNode",
         With("/Stages/0/Levels/0/Props/1/OnPressed/0/Node", "gate"),
         {{"/Stages/0/Levels/0/Props/1/OnPressed/0/Node", "no node \"gate\" in the level"}},
         1},
        {"ButtonNamesAMoverOfAnotherLevel",
         With("/Stages/0/Levels/1/Props/1", Json::parse(R"({"Type": "Button", "Position": [1, 0, 3],
                              "OnPressed": [{"Node": "door", "Call": "TransformMove.Move"}]})")),
         {{"/Stages/0/Levels/1/Props/1/OnPressed/0/Node", "no node \"door\""}},
         1},
        {"ButtonCallsAnUnknownOperation",
         With("/Stages/0/Levels/0/Props/1/OnPressed/0/Call", "Scene.Destroy"),
         {{"/Stages/0/Levels/0/Props/1/OnPressed/0/Call",
           "unknown value \"Scene.Destroy\" (known: TransformMove.Move)"}},
         1},
        {"ButtonBindingWithoutACall",
         Without("/Stages/0/Levels/0/Props/1/OnPressed/0/Call"),
         {{"/Stages/0/Levels/0/Props/1/OnPressed/0", "missing \"Call\""}},
         1},
        {"ButtonBindingWithAnUnknownKey",
         With("/Stages/0/Levels/0/Props/1/OnPressed/0/Args", Json::array({1})),
         {{"/Stages/0/Levels/0/Props/1/OnPressed/0/Args", "unknown key"}},
         1},
        {"MoverIdTwice",
         With("/Stages/0/Levels/0/Props/3",
              Json::parse(R"({"Type": "Mover", "Id": "door", "Position": [0, 0, 6],
                              "EndPosition": [0, 2, 6]})")),
         {{"/Stages/0/Levels/0/Props/3/Id", "used twice"}},
         1},
        {"LevelsOutOfOrder",
         With("/Stages/0/Levels/1/Origin", {0, 0, 5}),
         {{"/Stages/0/Levels/1/Spawn", "beyond the previous level's exit"}},
         1},
        {"NoLevels",
         With("/Stages/0/Levels", Json::array()),
         {{"/Stages/0/Levels", "holds 0 entries"}},
         1},
        {"MoreLevelsThanTheTracker",
         With("/Stages/0/Levels", Levels(9)),
         {{"/Stages/0/Levels", "holds 9 entries; 1..8"}},
         1},
        {"BossLevelWithNothingToGrab",
         With("/Stages/0/Levels/1/Props", Json::array()),
         {{"/Stages/0/Levels/1", "nothing to grab"}},
         1},
        {"MissingBoss", Without("/Stages/1/Boss"), {{"/Stages/1", "missing \"Boss\""}}, 1},
        {"FriendlyBoss",
         With("/Stages/1/Boss/Friend", true),
         {{"/Stages/1/Boss", "cannot be a friend"}},
         1},
        {"GroupsTooDeep",
         With("/Stages/0/Levels/1/Props", Nest(4)),
         {{"/Stages/0/Levels/1/Props/0/Props/0/Props/0/Props/0/Type", "nest more than 3"}},
         1},
        {"EmptyAlternatives",
         With("/Stages/0/Levels/1/Props/1",
              Json::parse(R"({"Type": "ObjectSwap", "Alternatives": []})")),
         {{"/Stages/0/Levels/1/Props/1/Alternatives", "holds 0 entries"}},
         1},
        {"EveryStageBroken",
         [] {
             // Breaks a different part of each stage. Both are dropped, and the third problem, at
             // "/Stages", comes from nothing being left to play, which costs the world as well.
             Json w = ValidWorld();
             w[Pointer("/Stages/0/Levels/0/Spawn")] = "here";
             // A null stands in the place of the position. The key is still there, so the
             // complaint is about its form and not that it is missing.
             w[Pointer("/Stages/1/Boss/Position")] = Json();
             return w.dump();
         },
         {{"/Stages/0/Levels/0/Spawn", "expected [x, y, z]"},
          {"/Stages/1/Boss/Position", "expected [x, y, z]"},
          {"/Stages", "no playable stage"}},
         -1},
    };
}

class BadLevelFileTest : public ::testing::TestWithParam<BadLevelFile> {};

TEST_P(BadLevelFileTest, NamesTheFileThePathAndTheProblem) {
    const BadLevelFile& c = GetParam();
    std::optional<WorldDef> world;
    std::vector<DataError> problems = Parse(c.Text(), &world);
    // Must hold before the loop, which reads c.Problems at the same index.
    ASSERT_EQ(problems.size(), c.Problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(problems[i].ToString());
        EXPECT_EQ(problems[i].File, "test.json");
        EXPECT_EQ(problems[i].Path, c.Problems[i].Path);
        EXPECT_NE(problems[i].Message.find(c.Problems[i].Fragment), std::string::npos);
    }
    if (c.StagesLeft < 0) {
        EXPECT_FALSE(world);
    } else {
        // Problems were reported, yet the world is there with its good stages.
        ASSERT_TRUE(world);
        EXPECT_EQ(world->Stages.size(), static_cast<std::size_t>(c.StagesLeft));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadLevelFileTest, ::testing::ValuesIn(BadLevelFiles()),
                         [](const auto& info) { return std::string(info.param.Name); });

// A world's look only dresses it: a bad part of it is reported and takes its default, and the
// world's stages still play.
struct BadLook {
    const char* Name;
    // Where Value is put into the valid world. "/Fog" and "/Sky/Top" replace what is there;
    // "/Surface" and "/Background" are new keys.
    const char* At;
    Json Value;
    Expected Problem;
    // Run on the world that was read, to check what took the place of the bad part and that its
    // good neighbours were kept.
    std::function<void(const WorldDef&)> CheckFallback;
};

std::vector<BadLook> BadLooks() {
    // The checks compare with a default-made world instead of fixed numbers, so they follow a
    // change of defaults. The lambdas copy it because they outlive this function.
    const WorldDef defaults;
    // The tower and the wall are good pieces, put around or next to a bad one to show that they
    // survive it.
    Json tower = Json::parse(R"({"Type": "Scenery", "Look": "Tower", "Position": [20, 0, 9]})");
    Json wall = Json::parse(R"({"Type": "Wall", "Position": [-20, 2, 9], "Size": [4, 4, 40]})");
    return {
        {"BadFogColour",
         "/Fog",
         "grey",
         {"/Fog", "colour"},
         [=](const WorldDef& w) { EXPECT_EQ(w.Fog, defaults.Fog); }},
        {"BadSkyColour",
         "/Sky/Top",
         "blue",
         {"/Sky/Top", "colour"},
         [=](const WorldDef& w) {
             EXPECT_EQ(w.Sky.Top, defaults.Sky.Top);
             // The file's Bottom colour is valid, but it is given up together with the bad Top.
             EXPECT_EQ(w.Sky.Bottom, defaults.Sky.Bottom) << "a sky is read whole or not at all";
         }},
        {"UnknownSurfaceLook",
         "/Surface",
         Json::parse(R"({"Look": "Quicksand", "Height": -4})"),
         {"/Surface/Look", "unknown value \"Quicksand\""},
         [](const WorldDef& w) {
             // Unlike the sky, a surface is read field by field: the unknown look becomes Ground
             // while the height of -4 is kept.
             EXPECT_EQ(w.Surface.Look, SurfaceLook::Ground);
             EXPECT_EQ(w.Surface.Height, -4) << "the good parts of the surface stand";
         }},
        {"BadSurfaceColour",
         "/Surface",
         Json::parse(R"({"Look": "Water", "Colour": "#12"})"),
         {"/Surface/Colour", "colour"},
         [](const WorldDef& w) {
             EXPECT_EQ(w.Surface.Look, SurfaceLook::Water);
             // The bad colour leaves alpha 0, while the look that was read beside it stands.
             EXPECT_EQ(w.Surface.Colour.a, 0) << "the look's own colour";
         }},
        {"TypoInTheSurface",
         "/Surface",
         Json::parse(R"({"Look": "Lava", "Hieght": 2})"),
         {"/Surface/Hieght", "unknown key"},
         [=](const WorldDef& w) {
             EXPECT_EQ(w.Surface.Look, SurfaceLook::Lava);
             // The misspelled key sets nothing, so the height stays at its default, and the
             // correctly spelled look is still used.
             EXPECT_EQ(w.Surface.Height, defaults.Surface.Height);
         }},
        {"SurfaceNotARecord",
         "/Surface",
         "sea",
         {"/Surface", "expected an object"},
         [=](const WorldDef& w) { EXPECT_EQ(w.Surface.Look, defaults.Surface.Look); }},
        {"UnknownSceneryLook",
         "/Background",
         Json::array({tower, Json::parse(R"({"Type": "Scenery", "Look": "Dragon",
                                            "Position": [30, 0, 9]})"),
                      wall}),
         {"/Background/1/Look", "unknown value \"Dragon\""},
         [](const WorldDef& w) {
             // The bad piece is the middle one of three, so the wall moves up from index 2 to
             // index 1. The size is asserted first because the next lines index the list.
             ASSERT_EQ(w.Background.size(), 2u) << "only the bad piece is left out";
             EXPECT_EQ(w.Background[0].Look, SceneryLook::Tower);
             EXPECT_EQ(w.Background[1].Type, PropType::Wall);
         }},
        {"BadSceneryColour",
         "/Background",
         Json::array({Json::parse(R"({"Type": "Scenery", "Look": "Palm", "Position": [9, 0, 9],
                                     "Colour": "green"})"),
                      tower}),
         {"/Background/0/Colour", "colour"},
         [](const WorldDef& w) { EXPECT_EQ(w.Background.size(), 1u); }},
        {"BackgroundNotAList",
         "/Background",
         3,
         {"/Background", "expected a list"},
         [](const WorldDef& w) { EXPECT_TRUE(w.Background.empty()); }},
    };
}

class BadLookTest : public ::testing::TestWithParam<BadLook> {};

TEST_P(BadLookTest, IsReportedAndTakesItsDefaultWhileTheWorldPlays) {
    const BadLook& c = GetParam();
    Json world = ValidWorld();
    world[Pointer(c.At)] = c.Value;
    std::optional<WorldDef> out;
    std::vector<DataError> problems = Parse(world.dump(), &out);
    // One bad look gives one problem, with no further complaints caused by the fallback.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].File, "test.json");
    EXPECT_EQ(problems[0].Path, c.Problem.Path);
    EXPECT_NE(problems[0].Message.find(c.Problem.Fragment), std::string::npos)
        << problems[0].ToString();
    ASSERT_TRUE(out);
    // Both stages remain, whereas a fault inside a stage would have cost one of them.
    EXPECT_EQ(out->Stages.size(), 2u);
    c.CheckFallback(*out);
}

INSTANTIATE_TEST_SUITE_P(Looks, BadLookTest, ::testing::ValuesIn(BadLooks()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LevelLoaderTest, AWorldLookReadsWhole) {
    Json world = ValidWorld();
    world["Surface"] = Json::parse(R"({"Look": "Water", "Colour": "#3E6E73", "Height": -2.5})");
    world["Background"] = Json::parse(R"([{"Type": "Scenery", "Look": "Crane",
        "Position": [30, -2.5, 40], "Size": [24, 30, 2], "Yaw": 90, "Colour": "#E8B630",
        "Glow": "#FF4A3A"}])");
    std::optional<WorldDef> out;
    std::vector<DataError> problems = Parse(world.dump(), &out);
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    EXPECT_EQ(out->Surface.Look, SurfaceLook::Water);
    // A colour of six digits is opaque: "#3E6E73" reads as 3E6E73 with alpha FF.
    EXPECT_EQ(out->Surface.Colour, ColorRGBA::FromHex(0x3E6E73FF));
    EXPECT_EQ(out->Surface.Height, -2.5f);
    ASSERT_EQ(out->Background.size(), 1u);
    const PropDef& crane = out->Background[0];
    EXPECT_EQ(crane.Look, SceneryLook::Crane);
    EXPECT_EQ(crane.Size, (Vec3{24, 30, 2}));
    EXPECT_EQ(crane.Colour, ColorRGBA::FromHex(0xE8B630FF));
    EXPECT_EQ(crane.Glow, ColorRGBA::FromHex(0xFF4A3AFF));
}

// Each test gets a folder of its own: ctest runs the cases as parallel processes, and a shared
// folder let one case delete another's files mid-run.
class CatalogueFolderTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it.
        std::ofstream(_folder / name) << text;
    }
    // Must stay above _folder, whose initialiser calls it; members are initialised in the order
    // they are declared.
    test::TempFolder _temp;
    std::filesystem::path _folder = _temp.Path();
};

TEST_F(CatalogueFolderTest, ABrokenWorldFileIsLeftOutAndTheOthersLoad) {
    // Four entries, of which one does not exist, one is broken and one is listed twice.
    Write("catalogue.json",
          R"({"Worlds": ["good.json", "missing.json", "bad.json", "good.json"]})");
    Write("good.json", ValidWorld().dump());
    Write("bad.json", R"({"Stages": 3})");
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(_folder);
    ASSERT_TRUE(read);
    // The repeated entry counts twice: both worlds come from good.json.
    EXPECT_EQ(read.Value().Worlds.size(), 2u);
    const std::vector<DataError>& problems = read.Errors();
    ASSERT_EQ(problems.size(), 2u);
    // Problems follow the order of the index and carry the path of the world file, not that of
    // catalogue.json.
    EXPECT_EQ(problems[0].File, (_folder / "missing.json").string());
    EXPECT_EQ(problems[1].File, (_folder / "bad.json").string());
    EXPECT_EQ(problems[1].Path, "/Stages");
}

TEST_F(CatalogueFolderTest, AMissingOrBrokenIndexGivesNoWorldsAndOneProblem) {
    // Nothing has been written yet, so the index itself is missing.
    Result<CatalogueDef> missing = LevelLoader::LoadCatalogue(_folder);
    EXPECT_FALSE(missing);
    ASSERT_EQ(missing.Errors().size(), 1u);
    EXPECT_EQ(missing.Errors()[0].File, (_folder / "catalogue.json").string());

    // This entry leads out of the catalogue's folder. The problem is placed on the entry in the
    // index, at "/Worlds/0", and with no other world listed the whole read fails.
    Write("catalogue.json", R"({"Worlds": ["../../etc/passwd"]})");
    Result<CatalogueDef> outside = LevelLoader::LoadCatalogue(_folder);
    EXPECT_FALSE(outside);
    ASSERT_EQ(outside.Errors().size(), 1u);
    EXPECT_EQ(outside.Errors()[0].Path, "/Worlds/0");
}

/// Every prop type a list holds, groups and their contents included.
void CollectTypes(const std::vector<PropDef>& props, std::set<PropType>& types) {
    for (const PropDef& p : props) {
        types.insert(p.Type);
        // Children and Alternatives are both followed, since a group may keep its props in either.
        // The recursion ends at props whose lists are empty.
        CollectTypes(p.Children, types);
        for (const std::vector<PropDef>& alternative : p.Alternatives)
            CollectTypes(alternative, types);
    }
}

TEST(ShippedLevelsTest, TheCatalogueIsAWholeGameOfWorldsStagesAndLevels) {
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(Assets::LevelsFolder());
    // Adds a failure per problem without stopping, so a single run names them all.
    for (const DataError& p : read.Errors())
        ADD_FAILURE() << p.ToString();
    ASSERT_TRUE(read);
    const CatalogueDef& catalogue = read.Value();
    ASSERT_GE(catalogue.Worlds.size(), 4u);
    std::set<EnemyKind> kinds;
    std::set<PropType> types;
    for (const WorldDef& world : catalogue.Worlds) {
        EXPECT_EQ(world.Stages.size(), 5u) << world.File;
        // Background pieces count too, so a prop kind that appears only there is not reported as
        // unused.
        CollectTypes(world.Background, types);
        for (const StageDef& stage : world.Stages) {
            EXPECT_GE(stage.Levels.size(), 4u) << world.File << stage.Path;
            EXPECT_LE(stage.Levels.size(), 6u) << world.File << stage.Path;
            EXPECT_EQ(stage.Boss.Kind, EnemyKind::Boss) << world.File << stage.Path;
            kinds.insert(stage.Boss.Kind);
            for (const LevelDef& level : stage.Levels) {
                for (const EnemyDef& e : level.Enemies)
                    kinds.insert(e.Kind);
                CollectTypes(level.Props, types);
            }
        }
    }
    // Ties the kind tables to the shipped levels: a row added to LevelKinds makes this test fail
    // until some shipped level uses it.
    for (const LevelKinds::EnemyRow& row : LevelKinds::Enemies())
        EXPECT_TRUE(kinds.count(row.Kind)) << "no level has a " << row.Name;
    for (const LevelKinds::PropRow& row : LevelKinds::Props())
        EXPECT_TRUE(types.count(row.Type)) << "no level has a " << row.Name;
}

TEST(ShippedLevelsTest, EachWorldHasALookOfItsOwnOutToTheHorizon) {
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(Assets::LevelsFolder());
    ASSERT_TRUE(read);
    const std::vector<WorldDef>& worlds = read.Value().Worlds;
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const WorldDef& world = worlds[i];
        std::size_t scenery = 0;
        for (const PropDef& p : world.Background)
            scenery += p.Type == PropType::Scenery;
        EXPECT_GE(scenery, 10u) << world.File << ": a skyline, not a void";
        // Compares with earlier worlds only, so each pair is checked once: four worlds make six
        // comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            const WorldDef& other = worlds[j];
            // Two worlds may share a sky top, a fog or a ground colour, even two of these. Only a
            // match in all three makes them look the same.
            EXPECT_FALSE(world.Sky.Top == other.Sky.Top && world.Fog == other.Fog &&
                         world.Ground == other.Ground)
                << world.File << " looks like " << other.File;
        }
    }
}

} // namespace
} // namespace clawline::test
