/*
 * Turns the debug panel's JSON file into a settings struct, checking values one by one so that a
 * bad one leaves the rest usable. Load reads the file under a size limit and hands the text to
 * Parse, which starts from the defaults and replaces those whose new values pass. A result may
 * thus hold errors alone, or settings together with a list of problems. Shipped tells the two
 * apart, logs either case and keeps the outcome in g_shipped for later calls.
 */
#include "services/DebugSettings.h"

#include "game/Assets.h"
#include "platform/core/Log.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonObjectText.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view UNLOCK_KEY = "unlockTaps";
constexpr std::string_view CODE_KEY = "entryCodeSha256";
constexpr std::string_view LINKS_KEY = "socialLinks";

std::optional<DebugSettings> g_shipped;

bool IsDigest(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

/// Only web pages: the address goes to the system, which would open any scheme it knows.
bool IsWebAddress(const std::string& text) {
    if (text.size() > DebugSettings::MAX_LINK_LENGTH) return false;
    const bool web = text.starts_with("https://") || text.starts_with("http://");
    const std::size_t host = text.find("//") + 2;
    // The cast matters where char is signed: bytes of 0x80 and up would turn negative, count as
    // below a space and get non-ASCII addresses refused.
    return web && text.size() > host && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
           });
}

} // namespace

Result<DebugSettings> DebugSettings::Parse(std::string_view text, std::string_view source) {
    const std::string file(source);
    Result<Json> parsed = JsonObjectText::Parse(text, file, MAX_NESTING);
    if (!parsed) return parsed.Errors();
    Json json = std::move(parsed).Value();
    DebugSettings settings;
    std::vector<DataError> problems;
    for (const auto& [key, value] : json.items()) {
        const Json::json_pointer where = Json::json_pointer() / key;
        if (key == UNLOCK_KEY) {
            // The range is checked as long long before the value is narrowed to int; 4294967303
            // would otherwise typically narrow to 7 and pass. A number written as 7.0 is no
            // integer and is refused.
            if (!value.is_number_integer() || value.get<long long>() < 1 ||
                value.get<long long>() > MAX_UNLOCK_TAPS)
                problems.emplace_back(
                    file, where.to_string(),
                    fmt::format("must be a whole number from 1 to {}", MAX_UNLOCK_TAPS));
            else
                settings.UnlockTaps = value.get<int>();
        } else if (key == CODE_KEY) {
            if (!value.is_string() || (!value.get_ref<const std::string&>().empty() &&
                                       !IsDigest(value.get_ref<const std::string&>())))
                problems.emplace_back(file, where.to_string(),
                                      "must be empty or 64 lower-case hex digits");
            else
                settings.EntryCodeSha256 = value.get<std::string>();
        } else if (key == LINKS_KEY) {
            // A list of the wrong length is dropped whole, since positions decide which page is
            // which. In a list of the right length a bad entry leaves just its own slot empty and
            // is reported with its index, as in "/socialLinks/2".
            if (!value.is_array() || value.size() != LINK_COUNT) {
                problems.emplace_back(file, where.to_string(),
                                      fmt::format("must be a list of {} addresses", LINK_COUNT));
                continue;
            }
            for (std::size_t i = 0; i < LINK_COUNT; ++i) {
                const Json& link = value[i];
                if (link.is_string() && IsWebAddress(link.get_ref<const std::string&>()))
                    settings.SocialLinks[i] = link.get<std::string>();
                else
                    problems.emplace_back(file, (where / i).to_string(),
                                          "must be an http or https address without spaces");
            }
        } else {
            problems.emplace_back(file, where.to_string(),
                                  fmt::format("is not a setting (the settings are {}, {}, {})",
                                              UNLOCK_KEY, CODE_KEY, LINKS_KEY));
        }
    }
    return Result<DebugSettings>(settings, std::move(problems));
}

Result<DebugSettings> DebugSettings::Load(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    return Parse(text.Value(), file.string());
}

const DebugSettings& DebugSettings::Shipped() {
    if (g_shipped) return *g_shipped;
    Result<DebugSettings> loaded = Load(Assets::SettingsFolder() / FILE_NAME);
    if (!loaded)
        Log::Error("[Debug] The debug settings cannot be read; the defaults hold:\n" +
                   loaded.ErrorText());
    else if (!loaded.IsOk())
        Log::Error("[Debug] The debug settings have problems; those keep their defaults:\n" +
                   loaded.ErrorText());
    // Stored even after a failure, so the file is not read or the error logged again. The returned
    // reference is good until ResetForTesting.
    g_shipped = loaded.ValueOr({});
    return *g_shipped;
}

void DebugSettings::ResetForTesting() {
    g_shipped.reset();
}

} // namespace clawline
