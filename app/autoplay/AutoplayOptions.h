#pragma once

#include <cstdint>
#include <string>

namespace clawline {

/// What --autoplay and its options ask of the bot.
struct AutoplayOptions {
    bool Enabled = false;
    /// Levels to finish (won or given up) before the run ends; 0: every level of the game from
    /// where it starts, once.
    int Levels = 0;
    /// Where the JSON report goes; empty: no file, only the summary line.
    std::string ReportFile;
    /// Frames a level may take, over all its attempts, before the bot gives it up.
    int FrameBudget = 5400;
    /// Seeds the bot's choices (offers, consent); the program passes the run's seed.
    std::uint64_t Seed = 0;
};

} // namespace clawline
