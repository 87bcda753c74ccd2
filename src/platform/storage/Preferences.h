#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace clawline {

/// The key-value preference store: ints, floats and strings in one JSON file in the storage
/// folder. Every change is written through at once (whole file, crash-safe), so a value set is
/// a value kept, even if the process is killed a moment later.
class Preferences final {
public:
    static constexpr const char* FILE_NAME = "Preferences.json";
    /// The store holds a few dozen short values; a file far larger is damage.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
    /// Values are numbers and texts at the top level; deeper nesting is not a preferences file.
    static constexpr int MAX_NESTING = 16;

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the file now (every setter already does; kept for callers that save explicitly).
    static void Save();
    /// Drops what is in memory and reads the file again (a new folder, or a new process).
    static void Reload();
};

} // namespace clawline
