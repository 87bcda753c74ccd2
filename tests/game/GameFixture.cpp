/*
 * Holds the shared set-up of the game tests: it clears state that outlives a scene, builds small
 * level catalogues from a list of counts, and reads and writes the save file as raw text. That raw
 * access goes around PersistentData, so a test can plant contents the game would not write itself.
 */
#include "GameFixture.h"

#include "ads/AppOpenAdManager.h"
#include "economy/ConfigManager.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelDefs.h"

#include <fstream>
#include <sstream>

namespace clawline::test {

void GameFixture::ResetProcessState() {
    PersistentData::ResetForTesting();
    Analytics::ResetForTesting();
    ConfigManager::Configs = {};
    ConfigManager::Debug.clear();
    AppOpenAdManager::ResetForTesting();
}

// The shape {{2, 3}, {4}} gives two worlds: the first with stages of two and three levels, the
// second with one stage of four.
std::vector<WorldData> StageCatalogue(const std::vector<std::vector<int>>& shape) {
    CatalogueDef catalogue;
    for (std::size_t w = 0; w < shape.size(); ++w) {
        WorldDef world;
        world.Name = "World " + std::to_string(w);
        // Blue is 30 plus the world's index, so a test can tell worlds apart by their fog.
        world.Fog = ColorRGBA::FromBytes(10, 20, static_cast<std::uint8_t>(30 + w));
        PropDef scenery;
        scenery.Type = PropType::Wall;
        world.Background.push_back(scenery);
        for (int levels : shape[w]) {
            StageDef stage;
            for (int l = 0; l < levels; ++l) {
                LevelDef level;
                // Levels stand 30 units apart along z, so level 2 starts at z 60.
                level.Origin = {0, 0, 30.0f * static_cast<float>(l)};
                level.Spawn = {0, 1.5f, 0};
                level.Exit.Position = {0, 1.75f, 9};
                EnemyDef walker;
                walker.Position = {0, 0, 5};
                level.Enemies.push_back(walker);
                stage.Levels.push_back(level);
            }
            stage.Boss.Kind = EnemyKind::Boss;
            stage.Boss.Position = {0, 0, 7};
            world.Stages.push_back(stage);
        }
        catalogue.Worlds.push_back(world);
    }
    return LevelCatalogue::FromDefs(catalogue);
}

void GameFixture::WriteSave(const std::string& text) const {
    std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string GameFixture::ReadSave() const {
    std::ifstream in(SavePath(), std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace clawline::test
