#pragma once

#include "platform/automation/AutomationOptions.h"

#include <CLI/CLI.hpp>

namespace clawline {

/// Adds --automation, --record FILE, --replay FILE and --state-hash to the program's command
/// line. Header-only so the library does not depend on the command-line parser.
inline void AddAutomationOptions(CLI::App& app, AutomationOptions& options) {
    app.add_flag("--automation", options.Automation,
                 "answer JSON-lines requests on stdin, one reply line each on stdout");
    auto* record = app.add_option("--record", options.RecordFile,
                                  "record the seed, frame lengths and input of every frame");
    auto* replay = app.add_option("--replay", options.ReplayFile,
                                  "play a recording back exactly (its input replaces the mouse)")
                       ->check(CLI::ExistingFile);
    record->excludes(replay);
    app.add_flag("--state-hash", options.PrintStateHash,
                 "print a hash of the simulation state at exit, to compare runs");
}

} // namespace clawline
