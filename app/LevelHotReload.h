#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace clawline {

class Engine;

/// A designer's tool for the window: it watches the level files while the game runs, and when
/// one changes on disk reads the whole catalogue again. Read cleanly, the game scene is built
/// anew from it, so the level being played starts again as the files now describe it; with
/// problems, each is logged, they are shown over the game, and the level being played is kept
/// as it was until the files read cleanly again.
class LevelHotReload final {
public:
    /// Real seconds between two looks at the files: a listing of a few files, but not every frame.
    static constexpr double POLL_SECONDS = 0.5;

    explicit LevelHotReload(std::filesystem::path folder);

    /// Looks at the files when POLL_SECONDS have passed since the last look, and acts on a
    /// change once the game scene is the one running.
    void Poll(Engine& engine);

    /// The problems of the last reading that failed, one per entry; empty once one succeeds.
    const std::vector<std::string>& Problems() const { return _problems; }
    /// Times the game scene was built again from changed files.
    int Reloads() const { return _reloads; }

private:
    struct Stamp {
        std::filesystem::file_time_type Written;
        std::uintmax_t Size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::string, Stamp>;

    Stamps Look() const;
    void Reload();

    std::filesystem::path _folder;
    Stamps _stamps;
    /// The files changed and have not been read since (the game scene was not running).
    bool _pending = false;
    std::chrono::steady_clock::time_point _lastLook;
    std::vector<std::string> _problems;
    int _reloads = 0;
};

} // namespace clawline
