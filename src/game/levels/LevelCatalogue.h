#pragma once

#include "game/levels/LevelDefs.h"
#include "game/levels/WorldData.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace clawline {

/// The catalogue the game plays: read from the levels folder once per process, turned into worlds
/// with stage templates, and never empty (a small built-in world stands in when no file gives a
/// playable one).
class LevelCatalogue final {
public:
    LevelCatalogue() = delete;

    /// The worlds of Assets::LevelsFolder(), read on first use; problems are logged as errors.
    static const std::vector<WorldData>& Worlds();
    /// Reads the folder again on the next Worlds() (tests, or after the assets folder changed).
    static void Reload();

    /// Worlds with stage templates built from checked records.
    static std::vector<WorldData> FromDefs(const CatalogueDef& catalogue);
    static WorldData ToWorldData(std::shared_ptr<const WorldDef> world);
    /// One world of one stage: a plain level and a boss level.
    static WorldDef BuiltInWorld();
    /// The built-in world as the game plays it, made once; what the game manager plays when the
    /// catalogue it was given has nothing at the saved place.
    static const std::vector<WorldData>& BuiltIn();
};

} // namespace clawline
