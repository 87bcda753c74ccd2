#include "game/levels/ValidateLevels.h"

#include "game/Assets.h"
#include "game/levels/LevelLoader.h"

#include <ostream>
#include <vector>

namespace clawline {

bool ValidateLevels(std::ostream& out) {
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(Assets::LevelsFolder());
    const std::vector<DataError>& problems = read.Errors();
    for (const DataError& problem : problems)
        out << problem.ToString() << '\n';
    CatalogueDef catalogue = read.ValueOr({});
    std::size_t stages = 0, levels = 0;
    for (const WorldDef& world : catalogue.Worlds) {
        stages += world.Stages.size();
        for (const StageDef& stage : world.Stages)
            levels += stage.Levels.size();
    }
    out << catalogue.Worlds.size() << " worlds, " << stages << " stages, " << levels << " levels; "
        << problems.size() << (problems.size() == 1 ? " problem" : " problems") << '\n';
    return problems.empty();
}

} // namespace clawline
