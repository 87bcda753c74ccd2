#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

struct PlayerData;

/// A level named the way players count, from 1: "2:1:3" is world 2, stage 1, level 3. The
/// designer's --level starts the game there, and the autoplay report names levels so.
struct LevelChoice {
    int World = 1;
    int Stage = 1;
    int Level = 1;

    /// The levels of each stage of each world, as the game plays them.
    using Shape = std::vector<std::vector<int>>;

    /// "W:S:L" with each part 1 or more; nothing for anything else.
    static std::optional<LevelChoice> Parse(std::string_view text);
    /// The catalogue's shape, read the way the game reads it (the built-in stage when no world
    /// file plays).
    static Shape CatalogueShape();
    /// Why the level is not in the catalogue; empty when it is.
    std::string Check(const Shape& shape) const;
    /// Levels from this one to the end of the last world, this one included.
    int LevelsToTheEnd(const Shape& shape) const;
    /// Puts the record at this level as a first time through the game would reach it: the
    /// running level and stage numbers count what comes before, and the stage starts afresh.
    void MoveRecord(PlayerData& record, const Shape& shape) const;
    std::string Text() const;
};

} // namespace clawline
