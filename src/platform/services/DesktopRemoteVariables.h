#pragma once

#include "platform/core/Result.h"
#include "platform/services/RemoteVariables.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>

namespace clawline {

/// Stands in for the remote variable service on the desktop: a JSON file of string values by
/// key ({"appOpenAds": "1"}) plays the server. Its answer arrives AnswerDelay seconds of real
/// time after start, as a server's would; until then every key answers its default. The file
/// is read once, when the answer is first asked for; a file that cannot be used is logged once
/// and answers nothing, so the game's cache of earlier answers serves.
class DesktopRemoteVariables final : public RemoteVariables {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view FILE_NAME = "remote_config.json";
    /// A few dozen short values; a file far larger is not a configuration.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    /// The values sit at the top level.
    static constexpr int MAX_NESTING = 8;

    /// Seconds of real time from start to the server's answer. The default comes before the
    /// simulated ad network's initialisation, which is when the game reads the answer.
    float AnswerDelay = 0.2f;
    /// The file that plays the server; empty: FILE_NAME in the storage folder, where a missing
    /// file is a server with nothing to say rather than an error.
    std::filesystem::path File;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;

    /// The values of a JSON object of strings. A value that is no string is a problem beside
    /// the values, which leave it out; text that is no JSON object is an error.
    static Result<Values> Parse(std::string_view text, std::string_view source);
    /// Reads the file (a regular file of at most MAX_FILE_BYTES).
    static Result<Values> Load(const std::filesystem::path& file);

private:
    /// The server's answer once it is there: read at the first lookup after AnswerDelay.
    const Values* Answer();

    std::optional<Values> _answer;
};

} // namespace clawline
