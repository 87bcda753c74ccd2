#pragma once

#include "game/levels/WorldData.h"
#include "game/save/PersistentData.h"
#include "services/Analytics.h"
#include "services/CrashReports.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace clawline::test {

/// A catalogue of the given shape: per world, per stage, the number of levels. Every level has one
/// walker; the last holds the boss.
std::vector<WorldData> StageCatalogue(const std::vector<std::vector<int>>& shape);

/// An engine over a fresh storage folder with no player record loaded, as at app start, and
/// nothing reported yet.
class GameFixture : public EngineFixture {
protected:
    GameFixture() {
        ResetProcessState();
        CrashReports::Clear();
    }
    ~GameFixture() override { ResetProcessState(); }

    std::filesystem::path SavePath() const {
        return DataFolder() / std::string(PersistentData::FILE_NAME);
    }
    void WriteSave(const std::string& text) const;
    std::string ReadSave() const;
    /// A new process over the same folder: new engine, no live record.
    void Relaunch() {
        RestartEngine();
        ResetProcessState();
    }
    PlayerData& Record() { return PersistentData::PlayerData(); }

private:
    /// What lives for the whole process rather than in the scene: the player record, the
    /// remote configuration, the app-open ad manager.
    static void ResetProcessState();
};

} // namespace clawline::test
