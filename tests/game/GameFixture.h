#pragma once

#include "game/save/PersistentData.h"
#include "services/Analytics.h"
#include "services/CrashReports.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <string>

namespace clawline::test {

/// An engine over a fresh storage folder with no player record loaded, as at app start, and
/// nothing reported yet.
class GameFixture : public EngineFixture {
protected:
    GameFixture() {
        PersistentData::ResetForTesting();
        Analytics::Reports().Clear();
        CrashReports::Clear();
    }
    ~GameFixture() override { PersistentData::ResetForTesting(); }

    std::filesystem::path SavePath() const {
        return DataFolder() / std::string(PersistentData::FILE_NAME);
    }
    void WriteSave(const std::string& text) const;
    std::string ReadSave() const;
    /// A new process over the same folder: new engine, no live record.
    void Relaunch() {
        RestartEngine();
        PersistentData::ResetForTesting();
    }
    PlayerData& Record() { return PersistentData::PlayerData(); }
};

} // namespace clawline::test
