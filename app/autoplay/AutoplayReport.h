#pragma once

#include "autoplay/BotSight.h"
#include "autoplay/FrameTimes.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace clawline {

/// How one level of the run went.
struct LevelResult {
    enum class Outcome { Playing, Won, Failed };

    /// The saved position, counting from 0.
    int World = 0;
    int Stage = 0;
    int Level = 0;
    /// Levels won before this one: tells it from every other level of the run.
    int Total = 0;
    Outcome Result = Outcome::Playing;
    /// Times the level was started (a retry or a restart of the stage starts it again).
    int Attempts = 0;
    /// Frames from when the level was set up until it was won or given up.
    int Frames = 0;
    /// Kills of the attempt that won it (or of the last one).
    int Kills = 0;
    int DamageTaken = 0;
    /// Coins gained (or spent) from its first start until the next level starts; a stage's
    /// payout belongs to its boss level.
    int Coins = 0;
    /// Why it was given up.
    std::string Reason;
    /// What each frame run while it was the level being played cost (its attempts, its exit
    /// flight, a reload of the scene for it): the game's frame, not the bot's reading of it.
    /// Kept until the level can no longer come back, then summed up in Cost.
    std::vector<float> FrameMicroseconds;
    struct FrameCost {
        double P50 = 0;
        double P99 = 0;
        double Max = 0;
    };
    std::optional<FrameCost> Cost;
    /// Levels back a restart of the stage can take the run (a stage holds at most eight): a
    /// level further behind the one being played is never played again.
    static constexpr int REVISIT_SPAN = 8;
    std::uint64_t Allocations = 0;
    /// Frames that allocated at all, and the most one frame did.
    int AllocatingFrames = 0;
    std::uint64_t MostFrameAllocations = 0;

    bool Closed() const { return Result != Outcome::Playing; }
    /// "W:S:L" counting from 1, the form --level takes.
    std::string Name() const;
};

/// The ledger of an autoplay run: it reads each frame of the game as the bot sees it and keeps
/// per level its outcome, attempts, frames, kills, damage and coins. A level is won when the game
/// counts it (the running level number moves past it), failed when the bot gives it up.
class AutoplayReport final {
public:
    /// Reads one frame; the game's frame, whatever the bot did in it.
    void Track(const BotSight& sight);
    /// Gives up the level being played.
    void Fail(const std::string& reason);
    /// What the game's last frame cost; it goes to the level being played (none before the
    /// first level is seen).
    void CountFrame(double microseconds, std::uint64_t allocations);

    /// The level being played, if any.
    LevelResult* Current();
    const std::map<int, LevelResult>& Levels() const { return _levels; }
    /// Levels won or given up.
    int Closed() const;
    int Won() const;
    int Failed() const;

    nlohmann::ordered_json ToJson() const;
    /// One line for the end of the run.
    std::string Summary() const;

private:
    /// Levels that can no longer come back keep their figures, and their frame times go here.
    void Settle(int current);

    std::map<int, LevelResult> _levels;
    /// The frame times of the settled levels, for the run's figures.
    FrameTimes _settledTimes;
    std::optional<int> _current;
    /// Where coins go: the latest level that has been started.
    std::optional<int> _payee;
    std::optional<int> _lastHealth;
    std::optional<int> _lastCurrency;
    std::string _lastScene;
    /// The level node the current attempt is played on: a reload makes a new one.
    std::string _attemptOn;
    bool _wasActivated = false;
};

} // namespace clawline
