#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace clawline {

/// How a run is driven and kept: what the command line's --automation, --record, --replay and
/// --state-hash ask for, and what the program knows that shapes the run.
struct AutomationOptions {
    bool Automation = false;     ///< the JSON-lines protocol on stdin/stdout
    std::string RecordFile;      ///< record the run here (empty: no recording)
    std::string ReplayFile;      ///< play this recording back (empty: live input)
    bool PrintStateHash = false; ///< print "state-hash <16 hex digits>" on stdout at the end
    /// The random seed of a live run (default: the generator's current seed); a replay always
    /// uses the recording's.
    std::optional<std::uint64_t> Seed;
    /// Frame length of each frame a "step" request runs (default 1/60: the target rate).
    float FixedDelta = 1.0f / 60.0f;
    /// Frames between the state hashes a recording keeps (default 60: a second of play), so a
    /// replay that parts from its run says when; 0 keeps only the final one.
    int CheckpointInterval = 60;
    /// What shapes the run besides input and seed (screen size, build): written into the
    /// recording, compared by the replay, which warns about each difference.
    nlohmann::ordered_json Meta = nlohmann::ordered_json::object();
    /// Keys of Meta that a replay takes from its recording instead of comparing (settings the
    /// program applies again from the recording, such as how simulated services answer).
    std::vector<std::string> AdoptedMeta;
};

} // namespace clawline
