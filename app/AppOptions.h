#pragma once

#include "LevelChoice.h"
#include "autoplay/AutoplayOptions.h"
#include "platform/automation/AutomationOptions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace clawline {

/// What the command line asked for.
struct AppOptions {
    bool Headless = false;
    std::string DataDir;
    /// The game's data folder (levels, strings, settings); empty: the usual search.
    std::string AssetsDir;
    /// Check every level file, print the problems and exit instead of playing.
    bool ValidateLevels = false;
    /// Language of the game's texts (a code such as "de"); empty: the system's.
    std::string Language;
    std::optional<std::uint64_t> Seed;
    /// Quit after this many frames; 0 runs until the window closes (or, headless, until
    /// interrupted).
    int Frames = 0;
    /// Seconds of every frame; 0 means real time in the window and 1/60 headless.
    float FixedDelta = 0.0f;
    int Width = 540;
    int Height = 960;
    std::string Screenshot;
    int AtFrame = 30;
    /// No vsync and no frame limiter: as many frames as the machine draws.
    bool Uncapped = false;
    /// Multisampling of the window (0 or 1 turns it off).
    int Samples = 4;
    bool Verbose = false;
    /// "-" echoes every analytics and attribution event to stderr as it is written; empty: not.
    std::string AnalyticsLog;
    /// The renderer's test scene instead of the game (screenshot and replay tests use it).
    bool TestScene = false;
    /// Every claw skin side by side instead of the game (to check their outlines by eye).
    bool SkinSheet = false;
    /// Every kind of enemy, or every enemy face, instead of the game (to check them by eye).
    bool EnemySheet = false;
    bool FaceSheet = false;
    /// Wear this skin (its number) in the game, whatever the save file says.
    std::optional<int> Skin;
    /// The file that plays the remote configuration server; empty: remote_config.json in the
    /// data folder.
    std::string RemoteConfig;
    /// Seconds of real time from start to the remote configuration's answer; negative: the
    /// back end's own default.
    float RemoteConfigDelay = -1.0f;
    /// How the simulated ad network behaves, over assets/settings/ads.json:
    /// "fill=0.8,latency=1.5,fail=0.1,reward=1,revenue=0.012" (checked when parsed).
    std::string Ads;
    /// --frame-costs FILE: one line per frame with its time and heap allocations; empty: none.
    std::string FrameCosts;
    /// --automation, --record, --replay and --state-hash; the program fills in the rest.
    AutomationOptions Automation;
    /// --autoplay and its options: the bot plays the game.
    AutoplayOptions Autoplay;
    /// --level W:S:L: the game starts at that level (counting from 1) instead of where the save
    /// file is, and leaves the save file as it was.
    std::optional<LevelChoice> StartLevel;
    /// --level-save: the chosen level goes into the save file, and play saves as usual.
    bool SaveStartLevel = false;

    /// Parses argv; on --help or a bad option returns the exit code to leave with (after
    /// printing what CLI11 has to say).
    static std::optional<int> Parse(int argc, char** argv, AppOptions& out);
};

} // namespace clawline
