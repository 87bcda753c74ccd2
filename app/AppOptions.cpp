/*
 * Turns the command line into an AppOptions with CLI11. Most options are bound straight to a field
 * of the result, so a field keeps its default when its option is absent. The seed, the level and
 * the skin go through locals and are copied once parsing has succeeded, because for them "not
 * given" must stay distinct from any value. Checks here cover form and range; whether a level
 * exists is settled later by App, which knows the catalogue.
 */
#include "AppOptions.h"

#include "platform/automation/AutomationCommandLine.h"
#include "platform/services/SimulatedAdSettings.h"
#include "player/SkinType.h"

#include <CLI/CLI.hpp>

namespace clawline {

// An empty result means carry on; a number is the exit status to end with. In that case out may
// already be partly filled, so it is not meant to be run.
std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Clawline: a one-finger action game. Drag to aim, release to fire the claw.",
                 "clawline"};
    cli.add_flag("--headless", out.Headless,
                 "Run the game loop without a window, at a fixed delta, as fast as possible");
    cli.add_option("--data-dir", out.DataDir, "Folder for the save file and preferences");
    cli.add_option("--assets", out.AssetsDir, "Folder of the game's levels, strings and settings")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--validate-levels", out.ValidateLevels,
                 "Check every level file, print each problem and exit (1 if there are any)");
    cli.add_option("--lang", out.Language,
                   "Language of the texts (a code such as de) instead of the system's");
    // CLI11 keeps a reference to this local and writes it during parse, as it does with skin and
    // level below, so all three must live until then.
    std::uint64_t seed = 0;
    CLI::Option* seedOption = cli.add_option("--seed", seed, "Seed of the game's random numbers");
    // 0 means no limit: both loops in App stop on the count only when it is above 0.
    cli.add_option("--frames", out.Frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    // 0 means no fixed step: the window then uses measured time, while headless frames and
    // automation steps take 1/60 s.
    cli.add_option("--fixed-delta", out.FixedDelta, "Seconds per frame instead of real time")
        ->check(CLI::NonNegativeNumber);
    // The size counts without a window too: a headless run gives it to the cameras, the canvases
    // and the automation replies.
    cli.add_option("--width", out.Width, "Window width in points")
        ->check(CLI::Range(64, 8192))
        ->capture_default_str();
    cli.add_option("--height", out.Height, "Window height in points")
        ->check(CLI::Range(64, 8192))
        ->capture_default_str();
    cli.add_option("--screenshot", out.Screenshot, "Write a PNG of the window to this file");
    cli.add_option("--at-frame", out.AtFrame, "Frame (from 1) the screenshot is taken after")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--msaa", out.Samples, "Multisampling of the window, 0 for none")
        ->check(CLI::Range(0, 16))
        ->capture_default_str();
    cli.add_flag("--uncapped", out.Uncapped, "No vsync and no frame limiter");
    cli.add_flag("--verbose", out.Verbose, "Print debug lines");
    cli.add_option("--analytics-log", out.AnalyticsLog,
                   "- prints every analytics and attribution event to stderr as it is written")
        ->check(CLI::IsMember({"-"}));
    // This flag and the three sheets may be given together; App::LoadFirstScene then takes the
    // test scene first, next the skin sheet, and the faces before the enemy kinds.
    cli.add_flag("--test-scene", out.TestScene,
                 "Show the renderer's test scene (lit shapes, a chain, a sample interface) "
                 "instead of the game");
    cli.add_flag("--skin-sheet", out.SkinSheet, "Show every claw skin side by side");
    cli.add_flag("--enemy-sheet", out.EnemySheet,
                 "Show every kind of enemy as the game camera sees them");
    cli.add_flag("--face-sheet", out.FaceSheet, "Show the twelve enemy faces side by side");
    int skin = 0;
    // App casts this number straight to SkinType, so the range check is what keeps it a real skin.
    // The 0 to 13 in the help is plain text and must follow SKIN_TYPE_COUNT.
    CLI::Option* skinOption = cli.add_option("--skin", skin, "Wear this claw skin (0 to 13)")
                                  ->check(CLI::Range(0, SKIN_TYPE_COUNT - 1));
    cli.add_option("--remote-config", out.RemoteConfig,
                   "JSON file of string values by key that plays the remote configuration server "
                   "(default: remote_config.json in the data folder)");
    cli.add_option("--remote-config-delay", out.RemoteConfigDelay,
                   "Seconds from start until the remote configuration answers (default 0.2; the "
                   "game reads it when the ad network is up, so a longer delay plays a server "
                   "that does not answer)")
        ->check(CLI::Range(0.0f, 3600.0f));
    cli.add_option("--ads", out.Ads,
                   "The simulated ad network, over assets/settings/ads.json: key=value pairs "
                   "such as fill=0.8,latency=1.5,fail=0.1,reward=1,revenue=0.012")
        ->check(
            [](const std::string& text) {
                // Parsed only for its error text; an empty string tells CLI11 the value is
                // accepted. The option keeps the raw text, which App also writes into a
                // recording's header.
                Result<SimulatedAdSettings> checked = SimulatedAdSettings().WithOverrides(text);
                return checked ? std::string() : checked.ErrorText();
            },
            "KEY=VALUE,...");
    cli.add_option("--frame-costs", out.FrameCosts,
                   "Write one JSON line per frame: its number, microseconds, heap allocations and "
                   "the game's state");
    AddAutomationOptions(cli, out.Automation);
    cli.add_flag("--autoplay", out.Autoplay.Enabled,
                 "A bot plays the game through the pointer, level after level, headless or in the "
                 "window, and prints a summary line (exit status 1 if a level was not won)");
    // App reads 0 as "not given" and works out the count itself, so 0 is refused here.
    cli.add_option("--autoplay-levels", out.Autoplay.Levels,
                   "Levels the bot plays before it stops (default: every level once, from where "
                   "the game starts)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--autoplay-report", out.Autoplay.ReportFile,
                   "Write the bot's report here: per level its result, attempts, frames, kills, "
                   "damage taken, coins, frame cost and heap allocations (JSON)");
    cli.add_option("--autoplay-budget", out.Autoplay.FrameBudget,
                   "Frames a level may take the bot, over all its attempts, before it gives the "
                   "level up")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    std::string level;
    CLI::Option* levelOption = cli.add_option(
        "--level", level,
        "Start at this level, W:S:L counting from 1 (2:1:3 is world 2, stage 1, level 3); the "
        "save file is left as it was unless --level-save is given");
    levelOption->check(
        [](const std::string& text) {
            return LevelChoice::Parse(text) ? std::string()
                                            : "give world, stage and level from 1, as 1:2:3";
        },
        "W:S:L");
    cli.add_flag("--level-save", out.SaveStartLevel,
                 "With --level: write the chosen level into the save file and save as usual")
        ->needs(levelOption);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives as a ParseError: exit prints the help and returns 0, while
        // a real mistake prints its message and gives a nonzero status.
        return cli.exit(e);
    }
    // An option tests true when it appeared on the command line. The value cannot tell: --skin 0
    // is a valid choice, yet skin is also 0 when nothing was given.
    if (*seedOption) out.Seed = seed;
    if (*levelOption) out.StartLevel = LevelChoice::Parse(level);
    if (*skinOption) out.Skin = skin;
    return std::nullopt;
}

} // namespace clawline
