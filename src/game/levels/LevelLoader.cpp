/*
 * Reads world files and the catalogue that lists them, and checks that each stage can be played. A
 * reader that meets a bad value throws LevelValue::Problem, and the place that catches it decides
 * how much is lost: one part of the look, one background piece, one stage or the whole file.
 * Caught problems become DataErrors in a list passed along by reference, so a result can hold a
 * world and its problems together. ParseWorld limits the text before parsing it, reads the world's
 * own fields and then takes the stages one by one, each ending in CheckWholeStage.
 */
#include "game/levels/LevelLoader.h"

#include "game/levels/LevelKinds.h"
#include "game/levels/LevelRecordReader.h"
#include "game/levels/LevelValue.h"
#include "platform/core/Mathf.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonNesting.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace clawline {

namespace {

using Json = LevelValue::Json;

// For checks on finished definitions, where no LevelValue is at hand to report through and the
// path is put together by the caller.
[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw LevelValue::Problem(path, message);
}

std::string Child(const std::string& path, std::string_view key) {
    return LevelValue::Child(path, key);
}

std::string Child(const std::string& path, std::size_t index) {
    return LevelValue::Child(path, index);
}

// Positions are stored as the file gives them, relative to Origin. The stage checks add Origin
// wherever they compare places.
LevelDef ReadLevel(const LevelValue& v) {
    LevelRecordReader r(v);
    LevelDef l;
    l.Origin = r.Require("Origin").Vector3();
    l.Spawn = r.Require("Spawn").Vector3();
    {
        LevelRecordReader e(r.Require("Exit"));
        l.Exit.Position = e.Require("Position").Vector3();
        if (std::optional<LevelValue> yaw = e.Get("Yaw")) l.Exit.Yaw = yaw->Float(-360, 360);
        e.Finish();
    }
    // Enemies and Props may both be absent, which leaves the lists empty. Whether such a level can
    // be played is decided later by CheckWholeStage.
    if (std::optional<LevelValue> enemies = r.Get("Enemies"))
        l.Enemies = enemies->List<EnemyDef>(0, LevelLoader::MAX_ENEMIES, [](const LevelValue& e) {
            return LevelKinds::ReadEnemy(e, EnemyKind::Walker);
        });
    if (std::optional<LevelValue> props = r.Get("Props")) l.Props = LevelKinds::ReadProps(*props);
    r.Finish();
    return l;
}

// --- Checks over a whole stage ---------------------------------------------------------------

/// The claw can be fired from `from` at `to`: within reach and inside the aiming limits.
bool CanHop(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    if (d.Length() > LevelLoader::MAX_HOP) return false;
    // The pitch is measured against the distance along the ground. For d = (0, 3, 4) that distance
    // is 4, the full length is 5 and the pitch is about 36.9 degrees.
    float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    // A target straight above or below has no meaningful yaw, so it counts as out of reach however
    // near it is.
    if (horizontal < 1e-4f) return false;
    // Yaw is measured from +z: d = (0, 0, 5) gives 0 degrees, (5, 0, 5) gives 45 and a target
    // directly behind gives 180. The limits therefore assume a player who faces along +z.
    float yaw = std::atan2(d.x, d.z) * Mathf::RAD2DEG;
    float pitch = std::atan2(d.y, horizontal) * Mathf::RAD2DEG;
    return std::fabs(yaw) <= LevelLoader::MAX_YAW && std::fabs(pitch) <= LevelLoader::MAX_PITCH;
}

/// A level's pull points that are always there (grouped ones may be hidden or swapped out).
std::vector<Vec3> FixedPullPoints(const LevelDef& level) {
    std::vector<Vec3> out;
    // Only the level's own list is walked. Children and Alternatives are not followed, which is
    // how grouped points are left out.
    for (const PropDef& p : level.Props)
        if (LevelKinds::Of(p.Type).Pull) out.push_back(level.Origin + p.Position);
    return out;
}

/// From the spawn point, over pull points one hop at a time, to the exit's pull point.
bool ExitReachable(const LevelDef& level) {
    Vec3 exitPull = level.Origin + level.Exit.Position + LevelLoader::EXIT_PULL_OFFSET;
    std::vector<Vec3> pulls = FixedPullPoints(level);
    // A point is marked when it is pushed, so it enters the frontier at most once and the search
    // ends even when points can reach each other in a circle.
    std::vector<bool> visited(pulls.size(), false);
    // Holds places to fire from, not pull points. It is used as a stack; the order does not matter
    // because only whether the exit can be reached is asked, not by how many hops.
    std::vector<Vec3> frontier{level.Origin + level.Spawn};
    while (!frontier.empty()) {
        Vec3 from = frontier.back();
        frontier.pop_back();
        // The exit is tried before the pull points, so a level without any passes when its exit is
        // within one hop of the spawn point.
        if (CanHop(from, exitPull)) return true;
        for (std::size_t i = 0; i < pulls.size(); ++i)
            if (!visited[i] && CanHop(from, pulls[i])) {
                visited[i] = true;
                // The hop is aimed at the pull point itself, but the next one starts where the
                // player ends up, so the arrival offset is added only here.
                frontier.push_back(pulls[i] + LevelLoader::PULL_ARRIVAL_OFFSET);
            }
    }
    return false;
}

/// A prop that can be named by its id: where it stands in the file, and its kind.
struct NamedProp {
    std::string Path;
    PropType Type = PropType::Mover;
};

// Gathers the ids of a level at all depths, since a button may name a prop inside a group.
void CollectNamed(const std::vector<PropDef>& props, const std::string& path,
                  std::map<std::string, NamedProp>& named) {
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropDef& p = props[i];
        std::string at = Child(path, i);
        // Props without an id are skipped, so many may lack one. For an id already in the map,
        // emplace changes nothing and returns false, so the error points at the later of the two
        // props.
        if (!p.Id.empty() && !named.emplace(p.Id, NamedProp{at, p.Type}).second)
            Fail(Child(at, "Id"), fmt::format("the id \"{}\" is used twice in the level", p.Id));
        CollectNamed(p.Children, Child(at, "Props"), named);
        // All alternatives share the one map, so two alternatives of the same swap may not use the
        // same id.
        for (std::size_t a = 0; a < p.Alternatives.size(); ++a)
            CollectNamed(p.Alternatives[a], Child(Child(at, "Alternatives"), a), named);
    }
}

// Needs the finished map from CollectNamed: a button may name a prop further down the list or in
// another group. The recursion follows the same paths as the collecting, so messages point at the
// right place in the file.
void CheckButtons(const std::vector<PropDef>& props, const std::string& path,
                  const std::map<std::string, NamedProp>& named) {
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropDef& p = props[i];
        std::string at = Child(path, i);
        for (std::size_t b = 0; b < p.OnPressed.size(); ++b) {
            const PressBinding& binding = p.OnPressed[b];
            std::string bindingAt = Child(Child(at, "OnPressed"), b);
            auto target = named.find(binding.Node);
            if (target == named.end())
                Fail(Child(bindingAt, "Node"),
                     fmt::format("no node \"{}\" in the level", binding.Node));
            const LevelKinds::OperationRow& call = LevelKinds::Of(binding.Call);
            // Finding the id is not enough, as the node must also be of the kind the operation
            // works on: TransformMove.Move needs a Mover.
            if (target->second.Type != call.Target)
                Fail(Child(bindingAt, "Call"),
                     fmt::format("{} acts on a {}; \"{}\" is a {}", call.Name,
                                 LevelKinds::Of(call.Target).Name, binding.Node,
                                 LevelKinds::Of(target->second.Type).Name));
        }
        CheckButtons(p.Children, Child(at, "Props"), named);
        for (std::size_t a = 0; a < p.Alternatives.size(); ++a)
            CheckButtons(p.Alternatives[a], Child(Child(at, "Alternatives"), a), named);
    }
}

bool HasGrabbableWithinReach(const LevelDef& level, const EnemyDef* boss) {
    Vec3 spawn = level.Origin + level.Spawn;
    // Friends and enemies marked NoGrab do not count. The aim is one unit above the enemy's
    // position, while props below are aimed at their position itself. Only shots from the spawn
    // point are tried, with no hops over pull points.
    for (const EnemyDef& e : level.Enemies)
        if (!e.Friend && !e.NoGrab && CanHop(spawn, level.Origin + e.Position + Vec3{0, 1, 0}))
            return true;
    for (const PropDef& p : level.Props)
        if (LevelKinds::Of(p.Type).Grab && CanHop(spawn, level.Origin + p.Position)) return true;
    (void)boss;
    return false;
}

// Throws at the first problem found, so a stage reports one whole-stage problem at a time.
void CheckWholeStage(const StageDef& stage, const std::string& path) {
    std::string levelsPath = Child(path, "Levels");
    for (std::size_t i = 0; i < stage.Levels.size(); ++i) {
        const LevelDef& level = stage.Levels[i];
        std::string at = Child(levelsPath, i);
        // A new map for each level keeps ids unique within a level only; another level may use the
        // same id again.
        std::map<std::string, NamedProp> named;
        CollectNamed(level.Props, Child(at, "Props"), named);
        CheckButtons(level.Props, Child(at, "Props"), named);
        // The last level is the boss level. It skips the exit check and must have something to
        // grab instead. In a stage with a single level, that level is both first and last, so
        // neither its exit nor its spawn order is checked.
        bool last = i + 1 == stage.Levels.size();
        if (!last && !ExitReachable(level))
            Fail(Child(at, "Exit"),
                 fmt::format("the exit cannot be reached from the spawn point over pull points "
                             "(hops of at most {} m, {} degrees to the side, {} up or down)",
                             LevelLoader::MAX_HOP, LevelLoader::MAX_YAW, LevelLoader::MAX_PITCH));
        if (i > 0) {
            const LevelDef& before = stage.Levels[i - 1];
            // Both sides are compared after adding their own level's Origin. If the previous exit
            // lies at z = 30, a level with Origin z 30 and Spawn z 2 passes at 32, while Spawn z 0
            // fails because equal is not beyond.
            float exitZ = before.Origin.z + before.Exit.Position.z;
            if (level.Origin.z + level.Spawn.z <= exitZ)
                Fail(Child(at, "Spawn"),
                     "the spawn point must lie beyond the previous level's exit "
                     "along +z");
        }
        if (last && !HasGrabbableWithinReach(level, &stage.Boss))
            Fail(at, "the boss level has nothing to grab within reach of the spawn point");
    }
}

StageDef ReadStage(const LevelValue& v, const std::string& file) {
    LevelRecordReader r(v);
    StageDef s;
    s.File = file;
    s.Path = v.Path();
    if (std::optional<LevelValue> name = r.Get("Name")) s.Name = name->Text();
    s.Levels = r.Require("Levels").List<LevelDef>(1, LevelLoader::MAX_LEVELS, ReadLevel);
    EnemyDef boss = LevelKinds::ReadEnemy(r.Require("Boss"), EnemyKind::Boss);
    // This catches a record that sets Friend and also one whose Kind is Friend, since that row's
    // defaults set the flag.
    if (boss.Friend) Fail(r.PathOf("Boss"), "the boss cannot be a friend");
    s.Boss = boss;
    r.Finish();
    // Comes last because it compares levels with each other and needs the boss filled in.
    CheckWholeStage(s, s.Path);
    return s;
}

const std::pair<std::string_view, SurfaceLook> SURFACE_LOOKS[] = {
    {"Ground", SurfaceLook::Ground}, {"Water", SurfaceLook::Water}, {"Lava", SurfaceLook::Lava}};

/// Reads one part of a world's look. The look only dresses the world, so a bad value is
/// reported and the part keeps its default: the world's stages still play.
template <typename Read>
void ReadLook(const std::string& file, std::vector<DataError>& problems, Read read) {
    // What read wrote before it failed stays written. A read that fills several members should
    // therefore work on a copy and assign it at the end, as the sky does.
    try {
        read();
    } catch (const LevelValue::Problem& e) {
        problems.emplace_back(file, e.Path, e.what());
    }
}

void ReadSurface(const LevelValue& v, SurfaceDef& surface, const std::string& file,
                 std::vector<DataError>& problems) {
    // Making the reader can itself fail, and it must outlive the lambda that makes it, so it sits
    // in an optional. If it stays empty, the problem is already reported and the surface keeps its
    // defaults.
    std::optional<LevelRecordReader> r;
    ReadLook(file, problems, [&] { r.emplace(v); });
    if (!r) return;
    // Each key is read under its own ReadLook, so a bad colour costs only the colour and the look
    // and height are still taken.
    auto part = [&](std::string_view key, auto read) {
        ReadLook(file, problems, [&] {
            if (std::optional<LevelValue> value = r->Get(key)) read(*value);
        });
    };
    part("Look", [&](const LevelValue& look) { surface.Look = look.Choice(SURFACE_LOOKS); });
    part("Colour", [&](const LevelValue& colour) { surface.Colour = colour.Colour(); });
    part("Height", [&](const LevelValue& height) { surface.Height = height.Float(-200, 50); });
    ReadLook(file, problems, [&] { r->Finish(); });
}

/// Scenery piece by piece: a bad one is reported and left out, the rest stands.
std::vector<PropDef> ReadBackground(const LevelValue& v, const std::string& file,
                                    std::vector<DataError>& problems) {
    std::vector<PropDef> out;
    // LevelValue::List is not used because one bad item would then lose the whole list, so the
    // type and the length are checked by hand.
    if (!v.Raw().is_array()) {
        problems.emplace_back(file, v.Path(),
                              fmt::format("expected a list, found {}", v.Raw().type_name()));
        return out;
    }
    // A list that is too long is cut, not refused. If the limit were 3 and the file gave 5 props,
    // the first 3 would be read and one problem reported for the rest.
    std::size_t count = std::min<std::size_t>(v.Raw().size(), LevelLoader::MAX_PROPS);
    if (v.Raw().size() > count)
        problems.emplace_back(file, v.Path(),
                              fmt::format("holds {} props, more than {}; the rest are left out",
                                          v.Raw().size(), LevelLoader::MAX_PROPS));
    for (std::size_t i = 0; i < count; ++i)
        ReadLook(file, problems, [&] { out.push_back(LevelKinds::ReadProp(v.Item(i))); });
    return out;
}

void ReadWorldFields(LevelRecordReader& r, WorldDef& w, std::vector<DataError>& problems) {
    // Name and Icon are read outside ReadLook, so a bad value here goes up to ParseWorld and the
    // world is not loaded.
    if (std::optional<LevelValue> name = r.Get("Name")) w.Name = name->Text();
    if (std::optional<LevelValue> icon = r.Get("Icon")) w.Icon = icon->Text();
    // Problems are filed under w.File, so the caller must set it before calling this function.
    auto look = [&](std::string_view key, auto read) {
        ReadLook(w.File, problems, [&] {
            if (std::optional<LevelValue> value = r.Get(key)) read(*value);
        });
    };
    look("Sky", [&](const LevelValue& v) {
        // Both colours go into a copy first. If Bottom is bad, the world keeps its whole default
        // sky and not a mix of the new top and the old bottom.
        SkyDef sky = w.Sky;
        LevelRecordReader s(v);
        sky.Top = s.Require("Top").Colour();
        sky.Bottom = s.Require("Bottom").Colour();
        s.Finish();
        w.Sky = sky;
    });
    look("Fog", [&](const LevelValue& v) { w.Fog = v.Colour(); });
    look("Ground", [&](const LevelValue& v) { w.Ground = v.Colour(); });
    look("Wall", [&](const LevelValue& v) { w.Wall = v.Colour(); });
    look("Surface", [&](const LevelValue& v) { ReadSurface(v, w.Surface, w.File, problems); });
    look("Background",
         [&](const LevelValue& v) { w.Background = ReadBackground(v, w.File, problems); });
}

} // namespace

Result<WorldDef> LevelLoader::ParseWorld(std::string_view text, const std::string& fileName) {
    auto failure = [&](std::string path, std::string message) {
        return Result<WorldDef>(DataError(fileName, std::move(path), std::move(message)));
    };
    // LoadWorld limits the size when it reads a file, but this function also takes text directly,
    // so it checks for itself.
    if (text.size() > MAX_FILE_BYTES)
        return failure("", fmt::format("the file is {} bytes long, more than {}", text.size(),
                                       MAX_FILE_BYTES));
    // Measured on the raw text, so a file nested too deeply is turned down before a JSON tree is
    // built from it.
    if (int depth = JsonNestingDepth(text); depth > MAX_NESTING)
        return failure(
            "", fmt::format("the file nests {} levels deep, more than {}", depth, MAX_NESTING));
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        return failure("", e.what());
    }

    WorldDef world;
    world.File = fileName;
    // Declared outside the try block because the loop over the stages below still needs it.
    std::optional<LevelValue> stages;
    std::vector<DataError> problems;
    try {
        LevelRecordReader r(LevelValue(json, ""));
        ReadWorldFields(r, world, problems);
        stages = r.Require("Stages");
        // Checked by hand because the stages are read one by one below, each with its own catch.
        if (!stages->Raw().is_array())
            stages->Fail(fmt::format("expected a list, found {}", stages->Raw().type_name()));
        if (stages->Raw().size() > MAX_STAGES)
            stages->Fail(
                fmt::format("holds {} stages, more than {}", stages->Raw().size(), MAX_STAGES));
        r.Finish();
    } catch (const LevelValue::Problem& e) {
        problems.emplace_back(fileName, e.Path, e.what());
        // Returning only the list makes the result a failure. Look problems found before the error
        // are in it too.
        return problems;
    }

    for (std::size_t i = 0; i < stages->Raw().size(); ++i) {
        try {
            // A stage is added only once it is read and checked, so a bad one costs only itself.
            // If the second of three fails, the third becomes world.Stages[1] while its Path still
            // tells its place in the file.
            world.Stages.push_back(ReadStage(stages->Item(i), fileName));
        } catch (const LevelValue::Problem& e) {
            problems.emplace_back(fileName, e.Path, e.what());
        }
    }
    // Covers both an empty list and one where every stage failed; in the second case this message
    // follows the stages' own.
    if (world.Stages.empty()) {
        problems.emplace_back(fileName, "/Stages", "the world has no playable stage");
        return problems;
    }
    // Problems beside a world do not mean failure: they tell what was left out or kept at its
    // default.
    return {std::move(world), std::move(problems)};
}

// Runs the checks of ReadStage on a stage that is already built. The path is only the prefix for
// the error's place.
Status LevelLoader::CheckStage(const StageDef& stage, const std::string& fileName,
                               const std::string& path) {
    try {
        CheckWholeStage(stage, path);
    } catch (const LevelValue::Problem& e) {
        return DataError(fileName, e.Path, e.what());
    }
    return Success{};
}

Result<WorldDef> LevelLoader::LoadWorld(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    return ParseWorld(text.Value(), file.string());
}

Result<CatalogueDef> LevelLoader::LoadCatalogue(const std::filesystem::path& levelsFolder) {
    std::filesystem::path indexPath = levelsFolder / std::string(CATALOGUE_FILE);
    std::string indexName = indexPath.string();
    Result<std::string> text = FileReader::Read(indexPath, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    std::vector<std::string> files;
    try {
        // The size is compared first, so the nesting scan does not run over text that is too long.
        if (text.Value().size() > MAX_FILE_BYTES || JsonNestingDepth(text.Value()) > MAX_NESTING)
            Fail("", "the file is too large or nests too deep");
        // The false argument turns off the library's exceptions; a bad text gives a discarded
        // value instead, which the next line turns into the Problem caught below.
        Json json = Json::parse(text.Value(), nullptr, false);
        if (json.is_discarded()) Fail("", "the file is not valid JSON");
        LevelRecordReader r(LevelValue(json, ""));
        files = r.Require("Worlds").List<std::string>(1, MAX_WORLDS, [](const LevelValue& v) {
            std::string name = v.Text();
            // Names are joined to the levels folder. Joining an absolute path would replace the
            // folder, and ".." could lead out of it. The dots are looked for anywhere, so
            // "a..b.json" is refused as well.
            if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
                v.Fail(fmt::format("\"{}\" is not a file in the levels folder", name));
            return name;
        });
        r.Finish();
    } catch (const LevelValue::Problem& e) {
        return DataError(indexName, e.Path, e.what());
    }
    CatalogueDef catalogue;
    std::vector<DataError> problems;
    for (const std::string& name : files) {
        Result<WorldDef> world = LoadWorld(levelsFolder / name);
        // A world that loaded can still have errors, such as a dropped stage, so they are gathered
        // in either case, before the value is moved out.
        problems.insert(problems.end(), world.Errors().begin(), world.Errors().end());
        if (world) catalogue.Worlds.push_back(std::move(world).Value());
    }
    // A world that fails to load is left out while the others stay. If all fail, the catalogue is
    // returned with no worlds and the problems say why.
    return {std::move(catalogue), std::move(problems)};
}

} // namespace clawline
