#pragma once

#include "game/save/PlayerData.h"
#include "platform/core/Result.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace clawline {

class SaveWriter;

/// Owner of the one live player record and of its save file in the storage folder. Everything
/// runs on the main thread; every Save writes the whole record through a temporary file and a
/// rename, so the file always holds a complete record, old or new.
class PersistentData final {
public:
    static constexpr std::string_view FILE_NAME = "Player_v030.Data";
    /// A real record is a few hundred bytes; anything far larger is damage, not progress.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    /// A real record nests two levels deep (the object and the skin list).
    static constexpr int MAX_NESTING = 16;
    /// Ceiling for every counter, far below the int32 limit so increments cannot overflow.
    static constexpr int MAX_COUNTER = 1'000'000'000;
    /// The coin balance may hold any int32: payouts saturate at the limit instead of wrapping.
    static constexpr int MAX_CURRENCY = std::numeric_limits<int>::max();
    /// Longest date text kept.
    static constexpr std::size_t MAX_TEXT = 64;

    PersistentData() = delete;

    /// The live record, read and changed in place. Loads it on first use (see Load), so a scene
    /// built on its own (tests, tools) never meets an absent record.
    static clawline::PlayerData& PlayerData();
    /// A live record exists; for the few readers that must not make one.
    static bool IsLoaded() { return _record.has_value(); }

    /// Makes sure a live record exists: reads the file, or makes and saves a fresh record.
    /// A second call does nothing.
    static void Load();
    /// Writes the whole live record over the file; on failure the file keeps its last record.
    /// With the background writer on, the record is put into words here and written on the
    /// writer's thread, so the frame that asks never waits for the disk.
    static void Save();
    /// Hands saves to a writer thread (on) or writes them on the calling thread (off, the
    /// default). Turning it off finishes every save asked for first.
    static void WriteInBackground(bool on);
    /// Waits until every save asked for has landed, and logs those that failed.
    static void Flush();
    /// A designer's run at a chosen level: the live record changes as in play, but Save leaves
    /// the file as it was (and a fresh record is not written at all).
    static void KeepFileAsItIs(bool keep) { _keepFile = keep; }
    static bool KeepsFileAsItIs() { return _keepFile; }

    /// The record in a save file, without touching the live one or the log. Each field brought
    /// back to a sound value is a problem beside the record ("/Currency": what was wrong); a file
    /// that holds no usable record is an error.
    static Result<clawline::PlayerData> ReadFile(const std::string& path);

    /// The record as the save file holds it: compact JSON, keys in field order.
    static std::string ToJsonText(const clawline::PlayerData& data);

    /// Forgets the live record and the file path, as a new process would (tests and benches).
    static void ResetForTesting();
    /// The save file's full path (fixed on first use).
    static const std::string& FilePath();
    static const std::string& FilePathForTesting() { return FilePath(); }

private:
    static void LoadJson();
    static void ReportFailure(const std::string& reason);
    static void ReportWriterFailures();

    static std::optional<clawline::PlayerData> _record;
    static std::unique_ptr<SaveWriter> _writer;
    static inline bool _keepFile = false;
};

} // namespace clawline
