#include "game/levels/ValidateLevels.h"

#include "game/Assets.h"
#include "game/levels/LevelLoader.h"

#include <ostream>
#include <vector>

namespace clawline {

bool ValidateLevels(std::ostream& out) {
    std::vector<LevelProblem> problems;
    CatalogueDef catalogue = LevelLoader::LoadCatalogue(Assets::LevelsFolder(), problems);
    for (const LevelProblem& problem : problems)
        out << problem.ToString() << '\n';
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
