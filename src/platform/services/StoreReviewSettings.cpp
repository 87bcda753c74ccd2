/*
 * Reads from a JSON object how the two review steps should end and how long each takes. Load
 * fetches the text and passes it to Parse, which walks the keys once and writes each good value
 * over its default. A bad entry is noted and the walk goes on, so a single pass gathers all the
 * problems.
 */
#include "platform/services/StoreReviewSettings.h"

#include "platform/storage/FileReader.h"
#include "platform/storage/JsonObjectText.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

/// A minute is far past any store's answer; longer values are typing slips.
constexpr double LONGEST_DELAY = 60.0;

// Matches the names from ToString, case included, so neither the number 1 nor "noerror" is taken.
// A new code must be added to this list and to the message in Parse.
std::optional<ReviewErrorCode> ParseCode(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    for (ReviewErrorCode code :
         {ReviewErrorCode::NoError, ReviewErrorCode::ErrorRequestingFlow,
          ReviewErrorCode::ErrorLaunchingFlow, ReviewErrorCode::StoreAppMissing})
        if (ToString(code) == text) return code;
    return std::nullopt;
}

} // namespace

Result<StoreReviewSettings> StoreReviewSettings::Parse(std::string_view text,
                                                       std::string_view source) {
    const std::string file(source);
    Result<Json> parsed = JsonObjectText::Parse(text, file, MAX_NESTING);
    if (!parsed) return parsed.Errors();
    Json json = std::move(parsed).Value();

    StoreReviewSettings settings;
    std::vector<DataError> problems;
    for (const auto& [key, value] : json.items()) {
        // The pointer type escapes slashes and tildes in the key, which keeps the reported path
        // unambiguous.
        const std::string path = (Json::json_pointer() / key).to_string();
        if (key == "request" || key == "launch") {
            std::optional<ReviewErrorCode> code = ParseCode(value);
            if (!code) {
                problems.emplace_back(file, path,
                                      "must be NoError, ErrorRequestingFlow, ErrorLaunchingFlow "
                                      "or StoreAppMissing");
                continue;
            }
            (key == "request" ? settings.Request : settings.Launch) = *code;
        } else if (key == "delay") {
            // Any value that is not a number becomes -1, which lies below the range, so one test
            // and one message cover a wrong type and a wrong size. A quoted "0.2" is refused this
            // way.
            double seconds = value.is_number() ? value.get<double>() : -1.0;
            if (!std::isfinite(seconds) || seconds < 0 || seconds > LONGEST_DELAY) {
                problems.emplace_back(file, path,
                                      fmt::format("must be a number from 0 to {}", LONGEST_DELAY));
                continue;
            }
            settings.StepDelay = static_cast<float>(seconds);
        } else {
            problems.emplace_back(file, path,
                                  "is not a setting (the settings are request, launch, delay)");
        }
    }
    return Result<StoreReviewSettings>(settings, std::move(problems));
}

Result<StoreReviewSettings> StoreReviewSettings::Load(const std::filesystem::path& file) {
    // The size limit is handed to the read, ahead of any parsing.
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    return Parse(text.Value(), file.string());
}

} // namespace clawline
