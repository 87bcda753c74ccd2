/*
 * Reads the level files once and keeps the resulting worlds in a cache shared by the whole
 * process. If no world can be read, a small one written in code takes its place, so Worlds never
 * returns an empty list. Each world's stages and background become functions that build nodes only
 * when called. Reload empties the cache, so a reference from an earlier Worlds call must not be
 * used afterwards.
 */
#include "game/levels/LevelCatalogue.h"

#include "game/Assets.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/WorldIcon.h"
#include "platform/core/Log.h"
#include "platform/graphics/Material.h"

#include <optional>

namespace clawline {

namespace {

// An empty optional means not read yet, which an empty list could not tell apart from a read that
// found nothing.
std::optional<std::vector<WorldData>>& Cache() {
    static std::optional<std::vector<WorldData>> worlds;
    return worlds;
}

} // namespace

const std::vector<WorldData>& LevelCatalogue::Worlds() {
    std::optional<std::vector<WorldData>>& cache = Cache();
    if (cache) return *cache;
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(Assets::LevelsFolder());
    // Problems alone don't trigger the fallback; only a catalogue without worlds does.
    for (const DataError& problem : read.Errors())
        Log::Error("[Levels] " + problem.ToString());
    CatalogueDef catalogue = read.ValueOr({});
    if (catalogue.Worlds.empty()) {
        Log::Error("[Levels] No playable world in " + Assets::LevelsFolder().string() +
                   "; playing the built-in stage");
        catalogue.Worlds.push_back(BuiltInWorld());
    }
    cache = FromDefs(catalogue);
    return *cache;
}

void LevelCatalogue::Reload() {
    Cache().reset();
}

std::vector<WorldData> LevelCatalogue::FromDefs(const CatalogueDef& catalogue) {
    std::vector<WorldData> worlds;
    worlds.reserve(catalogue.Worlds.size());
    for (const WorldDef& world : catalogue.Worlds)
        worlds.push_back(ToWorldData(std::make_shared<const WorldDef>(world)));
    return worlds;
}

WorldData LevelCatalogue::ToWorldData(std::shared_ptr<const WorldDef> world) {
    WorldData data;
    data.SkyMaterial =
        Material::SkyGradient(world->Sky.Top, world->Sky.Bottom, world->Name + " Sky");
    data.FogColor = world->Fog;
    data.WorldSprite = world->Icon;
    WorldIcon::Make(*world);
    // Every world has its surface out to the horizon, scenery or not.
    data.BackgroundObjects = [world](Scene& scene, SceneNode* parent) -> SceneNode& {
        return LevelBuilder::BuildBackground(scene, parent, *world);
    };
    // The index is captured by value because the loop is over when the template runs. The shared
    // pointer keeps the record alive for as long as any template does.
    for (std::size_t i = 0; i < world->Stages.size(); ++i)
        data.Stages.push_back([world, i](Scene& scene, SceneNode* parent) -> SceneNode& {
            return LevelBuilder::BuildStage(scene, parent, world->Stages[i], *world);
        });
    return data;
}

const std::vector<WorldData>& LevelCatalogue::BuiltIn() {
    // Separate from the cache, so Reload leaves these worlds in place.
    static const std::vector<WorldData> worlds = FromDefs(CatalogueDef{{BuiltInWorld()}});
    return worlds;
}

WorldDef LevelCatalogue::BuiltInWorld() {
    WorldDef world;
    world.Name = "Built-in";
    // The floor's centre is half its thickness below 0, which puts its top at height 0. The first
    // spans z -5 to 15, the boss level's 23 to 43 once its origin of 25 is added.
    auto floor = [](float z) {
        PropDef p;
        p.Type = PropType::Floor;
        p.Position = {0, -0.25f, z};
        p.Size = {10, 0.5f, 20};
        return p;
    };
    LevelDef first;
    first.Spawn = {0, 1.5f, 0};
    first.Exit.Position = {0, 1.75f, 9};
    first.Props.push_back(floor(5));
    EnemyDef walker;
    walker.Position = {0, 0, 6};
    first.Enemies.push_back(walker);

    LevelDef boss;
    boss.Origin = {0, 0, 25};
    boss.Spawn = {0, 1.5f, 0};
    boss.Exit.Position = {0, 1.75f, 16};
    boss.Props.push_back(floor(8));
    PropDef bomb;
    bomb.Type = PropType::Bomb;
    bomb.Position = {0, 0.4f, 4};
    bomb.Size = {0.8f, 0.8f, 0.8f};
    boss.Props.push_back(bomb);

    StageDef stage;
    stage.Name = "Built-in";
    stage.Levels = {first, boss};
    stage.Boss.Kind = EnemyKind::Boss;
    stage.Boss.Position = {0, 0, 10};
    stage.Boss.MaxHealth = 3;
    stage.Boss.NoGrab = true;
    stage.Boss.Scale = 1.6f;
    world.Stages.push_back(stage);
    return world;
}

} // namespace clawline
