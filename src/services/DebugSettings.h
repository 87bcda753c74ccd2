#pragma once

#include "platform/core/Result.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace clawline {

/// How the debug panel is reached, and the publisher's pages: assets/settings/debug.json.
struct DebugSettings {
    static constexpr std::string_view FILE_NAME = "debug.json";
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024;
    static constexpr int MAX_NESTING = 8;
    static constexpr int MAX_UNLOCK_TAPS = 100;
    static constexpr std::size_t MAX_LINK_LENGTH = 512;
    /// The publisher's pages on four social networks, then its web site.
    static constexpr std::size_t LINK_COUNT = 5;

    /// "unlockTaps": taps on the settings' hidden button that unlock the debug panel, the
    /// unlocking tap included. Seven: more than a stray double tap, few enough for a tester.
    int UnlockTaps = 7;
    /// "entryCodeSha256": the panel's entry code as its SHA-256 in lower-case hex, so the file
    /// never holds the code itself; empty, the panel opens without asking.
    std::string EntryCodeSha256;
    /// "socialLinks": the five page addresses, each http or https.
    std::array<std::string, LINK_COUNT> SocialLinks;

    /// The settings of a JSON text over the defaults; a bad or unknown key is a problem beside
    /// the settings, which keep the default for it. Text that is no JSON object is an error.
    static Result<DebugSettings> Parse(std::string_view text, std::string_view source);
    /// Reads the file (a regular file of at most MAX_FILE_BYTES).
    static Result<DebugSettings> Load(const std::filesystem::path& file);
    /// The shipped file's settings, read on first use; what cannot be read is logged once and
    /// keeps its default.
    static const DebugSettings& Shipped();
    /// Reads the shipped file again on the next Shipped (tests switch the assets folder).
    static void ResetForTesting();
};

} // namespace clawline
