#pragma once

#include <filesystem>

namespace clawline {

/// Where the game's data (levels, strings, settings) is read from: the `--assets` folder, else
/// CLAWLINE_ASSETS, else an "assets" folder beside the executable, else the source tree's.
class Assets final {
public:
    Assets() = delete;

    /// Set from the command line (`--assets`); an empty path clears it.
    static void SetOverride(std::filesystem::path folder);
    static std::filesystem::path Folder();
    /// The level catalogue's folder: Folder() / "levels".
    static std::filesystem::path LevelsFolder() { return Folder() / "levels"; }
    /// The settings records' folder (ads, service keys): Folder() / "settings".
    static std::filesystem::path SettingsFolder() { return Folder() / "settings"; }
};

} // namespace clawline
