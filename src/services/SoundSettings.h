#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace clawline {

/// How loud the game plays: assets/settings/sound.json. Whether it plays at all is the
/// player's switch, kept in the preferences (SoundManager).
struct SoundSettings {
    static constexpr std::string_view FILE_NAME = "sound.json";
    /// A file far larger than a few numbers is not a settings file.
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024;
    static constexpr int MAX_NESTING = 8;

    /// "volume": master volume 0..1. Half by default: the effects are there to answer the
    /// player, not to fill the room.
    float Volume = 0.5f;

    /// The settings of a JSON text over the defaults; a bad or unknown key is a problem beside
    /// the settings, which keep the default for it. Text that is no JSON object is an error.
    static Result<SoundSettings> Parse(std::string_view text, std::string_view source);
    /// Reads the file (a regular file of at most MAX_FILE_BYTES).
    static Result<SoundSettings> Load(const std::filesystem::path& file);
};

} // namespace clawline
