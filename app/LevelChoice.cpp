/*
 * Turns a one-based "world:stage:level" text into a choice, tests it against the number of levels
 * in each stage and writes it into the player's record as zero-based indices. Parse only ensures
 * that each number is at least 1. Check must therefore return an empty string for a shape before
 * that shape goes to MoveRecord, which indexes it without bounds tests, or to LevelsToTheEnd,
 * which would miscount.
 */
#include "LevelChoice.h"

#include "game/Assets.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelLoader.h"
#include "game/save/PlayerData.h"

#include <charconv>
#include <fmt/format.h>

namespace clawline {

namespace {

std::optional<int> Part(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so the end test is what
    // rejects "3x". Empty and overflowing text set ec.
    if (ec != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

} // namespace

std::optional<LevelChoice> LevelChoice::Parse(std::string_view text) {
    std::size_t first = text.find(':');
    // A missing first colon is passed on as npos, since npos + 1 would wrap to 0 and restart the
    // search. A third colon stays in the last part, where Part rejects it.
    std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::optional<int> w = Part(text.substr(0, first));
    std::optional<int> s = Part(text.substr(first + 1, second - first - 1));
    std::optional<int> l = Part(text.substr(second + 1));
    if (!w || !s || !l) return std::nullopt;
    return LevelChoice{*w, *s, *l};
}

LevelChoice::Shape LevelChoice::CatalogueShape() {
    // The same fall-back as the catalogue the game plays; its errors are the game's to log.
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(Assets::LevelsFolder());
    CatalogueDef catalogue = read.ValueOr({});
    if (catalogue.Worlds.empty()) catalogue.Worlds.push_back(LevelCatalogue::BuiltInWorld());
    Shape shape;
    for (const WorldDef& world : catalogue.Worlds) {
        // A world without stages still gets its empty entry, which keeps shape indices in step
        // with world numbers.
        std::vector<int>& stages = shape.emplace_back();
        for (const StageDef& stage : world.Stages)
            stages.push_back(static_cast<int>(stage.Levels.size()));
    }
    return shape;
}

std::string LevelChoice::Check(const Shape& shape) const {
    if (World > static_cast<int>(shape.size()))
        return fmt::format("there are {} worlds", shape.size());
    const std::vector<int>& stages = shape[World - 1];
    if (Stage > static_cast<int>(stages.size()))
        return fmt::format("world {} has {} stages", World, stages.size());
    if (Level > stages[Stage - 1])
        return fmt::format("stage {}:{} has {} levels", World, Stage, stages[Stage - 1]);
    return "";
}

// The chosen level itself counts: with stages {3, 2} and {4}, 1:2:2 gives 1 + 4 = 5.
int LevelChoice::LevelsToTheEnd(const Shape& shape) const {
    int count = 0;
    for (int w = World - 1; w < static_cast<int>(shape.size()); ++w)
        for (int s = w == World - 1 ? Stage - 1 : 0; s < static_cast<int>(shape[w].size()); ++s)
            count += shape[w][s] - (w == World - 1 && s == Stage - 1 ? Level - 1 : 0);
    return count;
}

void LevelChoice::MoveRecord(PlayerData& record, const Shape& shape) const {
    int stagesBefore = 0, levelsBefore = 0;
    for (int w = 0; w < World; ++w)
        for (int s = 0; s < static_cast<int>(shape[w].size()); ++s) {
            // Leaving the inner loop is enough, because this is also the last world visited. For
            // 2:1:3 with stages {3, 2} and {4}, TotalStage becomes 2 and TotalLevel 5 + 2 = 7.
            if (w == World - 1 && s == Stage - 1) break;
            ++stagesBefore;
            levelsBefore += shape[w][s];
        }
    record.CurrentWorld = World - 1;
    record.CurrentStage = Stage - 1;
    record.CurrentLevel = Level - 1;
    record.TotalStage = stagesBefore;
    record.TotalLevel = levelsBefore + Level - 1;
    record.LevelAttempt = 0;
    record.CurrentHealth = PlayerData::MAX_HEALTH;
}

std::string LevelChoice::Text() const {
    return fmt::format("{}:{}:{}", World, Stage, Level);
}

} // namespace clawline
