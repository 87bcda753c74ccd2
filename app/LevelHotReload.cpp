/*
 * Turns a change in the level files into a rebuild of the game scene. Poll compares a fresh
 * listing with the stored one, remembers a difference in _pending, and calls Reload once the game
 * scene is active and no scene load has started. Reload reads the files first and touches neither
 * the catalogue nor the scene if it finds a problem.
 */
#include "LevelHotReload.h"

#include "game/SceneLoader.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelLoader.h"
#include "game/scenes/GameSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <system_error>

namespace clawline {

LevelHotReload::LevelHotReload(std::filesystem::path folder)
    : _folder(std::move(folder)), _stamps(Look()), _lastLook(std::chrono::steady_clock::now()) {}

LevelHotReload::Stamps LevelHotReload::Look() const {
    Stamps stamps;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
        if (entry.path().extension() != ".json") continue;
        std::error_code fileError;
        Stamp stamp{entry.last_write_time(fileError), entry.file_size(fileError)};
        // A file caught between its removal and its rewrite shows as changed on the next look.
        if (!fileError) stamps[entry.path().filename().string()] = stamp;
    }
    return stamps;
}

void LevelHotReload::Poll(Engine& engine) {
    auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - _lastLook).count() < POLL_SECONDS) return;
    _lastLook = now;
    Stamps stamps = Look();
    if (stamps != _stamps) {
        // Kept at once, even if the reload has to wait, so several changes made meanwhile end in
        // one reload.
        _stamps = std::move(stamps);
        _pending = true;
    }
    // Levels exist only in the game scene; a change made during the loading screen waits.
    if (!_pending || engine.Scenes().ActiveSceneName() != GameSceneBuilder::SCENE_NAME) return;
    if (SceneLoader::Instance().DidStartSceneLoad()) return;
    // Cleared before the reading, so files with problems are not read again until they change once
    // more.
    _pending = false;
    Reload();
}

void LevelHotReload::Reload() {
    Result<CatalogueDef> read = LevelLoader::LoadCatalogue(_folder);
    std::vector<std::string> problems;
    for (const DataError& problem : read.Errors())
        problems.push_back(problem.ToString());
    if (problems.empty() && read.ValueOr({}).Worlds.empty())
        problems.push_back(_folder.string() + ": no playable world");
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            Log::Error("[Levels] " + problem);
        Log::Errorf("[Levels] the level files changed but have {} problem{}; the level being "
                    "played is kept",
                    problems.size(), problems.size() == 1 ? "" : "s");
        _problems = std::move(problems);
        return;
    }
    _problems.clear();
    ++_reloads;
    Log::Info("[Levels] the level files changed: the stage is built again from them");
    // The catalogue goes first, because the scene is built from it.
    LevelCatalogue::Reload();
    SceneLoader::Instance().ReloadScene();
}

} // namespace clawline
