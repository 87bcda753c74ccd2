/*
 * Loading runs in two stages: Load fetches a size-limited text, then Parse checks it key by key
 * over the defaults. A failed read or parse returns only its errors. A rejected key is noted as a
 * problem and the loop goes on, so one pass reports every bad key.
 */
#include "services/SoundSettings.h"

#include "platform/storage/FileReader.h"
#include "platform/storage/JsonObjectText.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view VOLUME_KEY = "volume";

} // namespace

Result<SoundSettings> SoundSettings::Parse(std::string_view text, std::string_view source) {
    const std::string file(source);
    Result<Json> parsed = JsonObjectText::Parse(text, file, MAX_NESTING);
    if (!parsed) return parsed.Errors();
    Json json = std::move(parsed).Value();
    SoundSettings settings;
    std::vector<DataError> problems;
    for (const auto& [key, value] : json.items()) {
        // The pointer form escapes the key: a key a/b is reported as /a~1b.
        const std::string where = (Json::json_pointer() / key).to_string();
        if (key != VOLUME_KEY) {
            problems.emplace_back(file, where,
                                  fmt::format("is not a setting (the setting is {})", VOLUME_KEY));
            continue;
        }
        // A value of another type becomes NaN so that the check below rejects it too. The isfinite
        // test is needed for that, since NaN passes both comparisons; 0 and 1 themselves are
        // accepted.
        const double volume = value.is_number() ? value.get<double>() : NAN;
        if (!std::isfinite(volume) || volume < 0.0 || volume > 1.0) {
            problems.emplace_back(file, where, "must be a number from 0 to 1");
            continue;
        }
        settings.Volume = static_cast<float>(volume);
    }
    return Result<SoundSettings>(settings, std::move(problems));
}

Result<SoundSettings> SoundSettings::Load(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    return Parse(text.Value(), file.string());
}

} // namespace clawline
