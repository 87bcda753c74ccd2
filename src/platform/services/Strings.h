#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace clawline::TavrinLocalization {

/// The publisher's localization service: a table of keys to texts in each language, parsed
/// once at start-up. A text is looked up in the player's language, then English, then the key
/// itself is shown, so a missing translation never shows an empty label.
class Strings final {
public:
    static constexpr const char* FALLBACK_LANGUAGE = "en";
    /// The largest strings file read: the game's texts in every language take a few kilobytes.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    /// Reads a strings file (see assets/strings/README.md). Malformed lines are logged with
    /// their line number and skipped; every other entry stays usable. Returns the entry count.
    static int ParseStringsFile(std::string_view text, std::string_view sourceName = "strings");
    /// The text of a key in the current language.
    static std::string Get(std::string_view key);
    static bool Has(std::string_view key);

    /// Two-letter code ("de"); unknown languages fall back to English on lookup.
    static void SetLanguage(std::string_view language);
    static const std::string& Language();
    /// The language of the system locale: LC_ALL, then LC_MESSAGES, then LANG ("de_DE.UTF-8"
    /// gives "de"); English when none is set or it is "C"/"POSIX".
    static std::string SystemLanguage();
    /// Languages the loaded file offers, in column order.
    static const std::vector<std::string>& Languages();
    static void Clear();
};

} // namespace clawline::TavrinLocalization
