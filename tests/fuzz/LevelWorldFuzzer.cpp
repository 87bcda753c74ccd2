#include "FuzzScratch.h"
#include "game/levels/LevelLoader.h"

#include <cstddef>
#include <cstdint>
#include <fmt/format.h>
#include <string_view>

using namespace clawline;

// A world file gives its good stages and an error per stage left out, never a throw; each stage
// it keeps passes the whole-stage checks the validator runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzScratch::Input input;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<WorldDef> world = LevelLoader::ParseWorld(text, "fuzz.json");
    if (!world) {
        FuzzScratch::Check(!world.Errors().empty(), "a world left out without an error");
        return 0;
    }
    FuzzScratch::Check(!world.Value().Stages.empty(), "a world kept with no stage");
    for (std::size_t i = 0; i < world.Value().Stages.size(); ++i) {
        const StageDef& stage = world.Value().Stages[i];
        FuzzScratch::Check(stage.Levels.size() <= LevelLoader::MAX_LEVELS,
                           "a stage kept with more levels than the tracker shows");
        FuzzScratch::Check(
            LevelLoader::CheckStage(stage, "fuzz.json", fmt::format("/Stages/{}", i)).IsOk(),
            "a stage kept that fails the whole-stage checks");
    }
    return 0;
}
