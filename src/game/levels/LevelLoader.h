#pragma once

#include "game/levels/LevelDefs.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace clawline {

/// Reads the level catalogue from assets/levels into Def records and checks them once. A
/// malformed stage is left out, a malformed world file is left out; each yields one error naming
/// its file and JSON path. Nothing in a file can make the loader throw or crash. What each kind of
/// prop and enemy reads is in LevelKinds.
class LevelLoader final {
public:
    /// The world files in play order: {"Worlds": ["yard.json", ...]}.
    static constexpr std::string_view CATALOGUE_FILE = "catalogue.json";
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
    static constexpr int MAX_NESTING = 32;
    static constexpr std::size_t MAX_WORLDS = 32;
    static constexpr std::size_t MAX_STAGES = 32;
    /// The in-game level tracker has a cell per level of a stage, and no more.
    static constexpr std::size_t MAX_LEVELS = 8;
    /// The menu's world tracker has a badge per stage of a world, and no more; the level
    /// validator refuses a world with more.
    static constexpr std::size_t WORLD_TRACKER_STAGES = 6;
    static constexpr std::size_t MAX_ENEMIES = 64;
    static constexpr std::size_t MAX_PROPS = 256;
    /// Groups (LoopDisable, ObjectSwap) may hold groups this deep.
    static constexpr int MAX_GROUP_DEPTH = 3;
    /// Levels are authored for a claw that reaches 12 m: every hop from a firing position to
    /// the next pull point, and to the exit, stays within this.
    static constexpr float MAX_HOP = 11.0f;
    /// How far the firing point turns from straight ahead (+z) to either side, and up or down.
    static constexpr float MAX_YAW = 65.0f;
    static constexpr float MAX_PITCH = 45.0f;
    /// Where the exit's pull point sits on the exit, and where a pull leaves the firing point
    /// relative to what it pulled to.
    static constexpr Vec3 EXIT_PULL_OFFSET{0.0f, 0.0f, -0.3f};
    static constexpr Vec3 PULL_ARRIVAL_OFFSET{0.0f, -0.35f, 0.15f};

    /// Every world that reads cleanly, in catalogue order, with an error for each world file or
    /// stage left out; no value when the catalogue file itself is unusable.
    static Result<CatalogueDef> LoadCatalogue(const std::filesystem::path& levelsFolder);
    /// One world file: its good stages, with an error for each stage left out; no value when the
    /// file as a whole is unusable.
    static Result<WorldDef> LoadWorld(const std::filesystem::path& file);
    /// One world from its text; `fileName` is what the errors name.
    static Result<WorldDef> ParseWorld(std::string_view text, const std::string& fileName);
    /// The checks that span a whole stage (crossing, order along +z, buttons and movers, the
    /// boss level); the first problem, if any. `path` is the stage's JSON path.
    static Status CheckStage(const StageDef& stage, const std::string& fileName,
                             const std::string& path);
};

} // namespace clawline
