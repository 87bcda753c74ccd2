/*
 * Gathers the complaints about the levels and the object pools into one list, prints them, then
 * prints a count of what was read. The short overload supplies the game scene's own pools and
 * passes on to the long one, which loads the catalogue, adds the pool and menu checks, and
 * reports.
 */
#include "game/levels/ValidateLevels.h"

#include "game/Assets.h"
#include "game/levels/LevelLoader.h"
#include "game/scenes/GameSceneBuilder.h"

#include <fmt/format.h>
#include <ostream>
#include <vector>

namespace clawline {

bool ValidateLevels(std::ostream& out) {
    return ValidateLevels(out, GameSceneBuilder::Pools(nullptr));
}

bool ValidateLevels(std::ostream& out, const std::vector<ObjectPooler::Pool>& pools) {
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(Assets::LevelsFolder());
    std::vector<DataError> problems = read.Errors();
    // What the levels hold is spawned from the game scene's pools: each must have copies.
    for (DataError& problem : ObjectPooler::Check(pools, "ObjectPooler"))
        problems.push_back(std::move(problem));
    // A catalogue that could not be read becomes an empty one, so the loops below find nothing and
    // the totals read 0 worlds; the load errors are already in the list.
    CatalogueDef catalogue = read.ValueOr({});
    // The game plays such a world, but the menu could show only its first stages.
    for (const WorldDef& world : catalogue.Worlds)
        if (world.Stages.size() > LevelLoader::WORLD_TRACKER_STAGES)
            problems.emplace_back(world.File, "/Stages",
                                  fmt::format("the world has {} stages, more than the {} the "
                                              "menu's world tracker shows",
                                              world.Stages.size(),
                                              LevelLoader::WORLD_TRACKER_STAGES));
    for (const DataError& problem : problems)
        out << problem.ToString() << '\n';
    std::size_t stages = 0, levels = 0;
    for (const WorldDef& world : catalogue.Worlds) {
        stages += world.Stages.size();
        for (const StageDef& stage : world.Stages)
            levels += stage.Levels.size();
    }
    out << catalogue.Worlds.size() << " worlds, " << stages << " stages, " << levels << " levels; "
        << problems.size() << (problems.size() == 1 ? " problem" : " problems") << '\n';
    // An overlong world makes this false too, although the game can play it.
    return problems.empty();
}

} // namespace clawline
