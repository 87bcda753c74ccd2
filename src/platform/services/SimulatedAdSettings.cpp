/*
 * Turns a JSON object, or a typed list of key=value pairs, into settings for the simulated ad
 * network, checking both against one table of number keys and ranges. Load reads a file and hands
 * its text to Parse. Parse and WithOverrides each cut their input into keys and values and pass
 * them one by one to Apply, which either writes the field or returns the reason it did not.
 * Callers add the place to that reason: Parse the file and the key's path, WithOverrides the
 * option's name and the key.
 */
#include "platform/services/SimulatedAdSettings.h"

#include "platform/storage/FileReader.h"
#include "platform/storage/JsonObjectText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace clawline {

namespace {

using Json = nlohmann::ordered_json;

/// One number of the settings: its key, its range and where it goes.
struct NumberField {
    std::string_view Key;
    // Both bounds belong to the range, since Apply refuses only what lies below Min or above Max:
    // a fill of exactly 0 or 1 is taken.
    double Min;
    double Max;
    // A lambda without captures converts to this plain function pointer, so the table can be
    // constexpr and one row type can serve float and double fields alike.
    void (*Set)(SimulatedAdSettings&, double);
};

// A day is far past any ad a player would sit through; longer values are typing slips.
constexpr double LONGEST = 24 * 3600.0;

// clang-format off
constexpr std::array<NumberField, 10> NUMBERS{{
    {"init",          0, LONGEST, [](SimulatedAdSettings& s, double v) { s.InitSeconds = static_cast<float>(v); }},
    {"fill",          0, 1,       [](SimulatedAdSettings& s, double v) { s.Fill = static_cast<float>(v); }},
    {"latency",       0, LONGEST, [](SimulatedAdSettings& s, double v) { s.Latency = static_cast<float>(v); }},
    {"fail",          0, 1,       [](SimulatedAdSettings& s, double v) { s.Fail = static_cast<float>(v); }},
    {"reward",        0, 1,       [](SimulatedAdSettings& s, double v) { s.Reward = static_cast<float>(v); }},
    {"revenue",       0, 1000,    [](SimulatedAdSettings& s, double v) { s.Revenue = v; }},
    {"interstitial",  0, LONGEST, [](SimulatedAdSettings& s, double v) { s.InterstitialSeconds = static_cast<float>(v); }},
    {"rewarded",      0, LONGEST, [](SimulatedAdSettings& s, double v) { s.RewardedSeconds = static_cast<float>(v); }},
    {"closeAfter",    0, LONGEST, [](SimulatedAdSettings& s, double v) { s.CloseAfter = static_cast<float>(v); }},
    // A refresh every frame would flood the revenue reports.
    {"bannerRefresh", 1, LONGEST, [](SimulatedAdSettings& s, double v) { s.BannerRefresh = static_cast<float>(v); }},
}};
// clang-format on

constexpr std::string_view CONSENT_KEY = "consent";

// Compares the whole key, case included. The pointer leads into the constant table and so never
// dangles; null means no number has that key, and Apply must test for it before reading the range.
const NumberField* FindNumber(std::string_view key) {
    for (const NumberField& field : NUMBERS)
        if (field.Key == key) return &field;
    return nullptr;
}

// Tries the names that ToString gives, so reading and printing agree on the spelling. A new state
// has to be added to this list, and to the message in Apply, before a file can use it.
std::optional<ConsentDialogState> ParseConsent(std::string_view text) {
    for (ConsentDialogState state : {ConsentDialogState::Unknown, ConsentDialogState::Applies,
                                     ConsentDialogState::DoesNotApply})
        if (ToString(state) == text) return state;
    return std::nullopt;
}

// Built from the table, so a new row appears in the error message by itself. Each number key
// brings its own comma, and the consent key closes the list without one.
std::string KnownKeys() {
    std::string keys;
    for (const NumberField& field : NUMBERS)
        keys += std::string(field.Key) + ", ";
    return keys + std::string(CONSENT_KEY);
}

/// Sets one value; returns why it cannot be taken, or nothing.
std::optional<std::string> Apply(SimulatedAdSettings& settings, std::string_view key,
                                 std::optional<double> number, std::optional<std::string> text) {
    // Consent is the one setting given as text and has no row in the table, so it must be handled
    // before the lookup, which would call it unknown.
    if (key == CONSENT_KEY) {
        std::optional<ConsentDialogState> state =
            text ? ParseConsent(*text) : std::optional<ConsentDialogState>();
        if (!state) return "must be Applies, DoesNotApply or Unknown";
        settings.Consent = *state;
        return std::nullopt;
    }
    const NumberField* field = FindNumber(key);
    if (!field) return fmt::format("is not a setting (the settings are {})", KnownKeys());
    // The finite test is needed beside the range: NaN compares false with both bounds and would
    // slip through, and from_chars does read "nan" as a number.
    if (!number || !std::isfinite(*number) || *number < field->Min || *number > field->Max)
        return fmt::format("must be a number from {} to {}", field->Min, field->Max);
    field->Set(settings, *number);
    return std::nullopt;
}

// Strips spaces and tabs only. The result is a view into the caller's text and lives no longer
// than that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

Result<SimulatedAdSettings> SimulatedAdSettings::Parse(std::string_view text,
                                                       std::string_view source) {
    const std::string file(source);
    Result<Json> parsed = JsonObjectText::Parse(text, file, MAX_NESTING);
    if (!parsed) return parsed.Errors();
    Json json = std::move(parsed).Value();
    SimulatedAdSettings settings;
    std::vector<DataError> problems;
    for (const auto& [key, value] : json.items()) {
        std::optional<double> number;
        std::optional<std::string> string;
        // A value that is neither number nor string, such as true or null, leaves both optionals
        // empty, and Apply then refuses it with the message for its key.
        if (value.is_number()) number = value.get<double>();
        if (value.is_string()) string = value.get<std::string>();
        // Going through json_pointer escapes the key, so one named a/b is reported as /a~1b and
        // not as a nested path.
        if (std::optional<std::string> why = Apply(settings, key, number, string))
            problems.emplace_back(file, (Json::json_pointer() / key).to_string(), std::move(*why));
    }
    return Result<SimulatedAdSettings>(std::move(settings), std::move(problems));
}

Result<SimulatedAdSettings> SimulatedAdSettings::Load(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    return Parse(text.Value(), file.string());
}

// Works on a copy and visits every pair before deciding, so one call reports all the bad pairs and
// this object stays unchanged. Pairs apply from left to right: fill=0.2,fill=0.8 ends with 0.8.
Result<SimulatedAdSettings> SimulatedAdSettings::WithOverrides(std::string_view overrides) const {
    SimulatedAdSettings settings = *this;
    std::vector<DataError> errors;
    std::string_view rest = overrides;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view pair = Trim(rest.substr(0, comma));
        // Without a comma the piece just taken was the last one, and an empty rest ends the loop.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Doubled or trailing commas leave empty pieces, which are passed over without an error.
        if (pair.empty()) continue;
        // The first equals sign splits the pair; a later one stays in the value, so fill=0=1
        // yields the value 0=1, which is no number.
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            errors.emplace_back("--ads", "", fmt::format("\"{}\" is not key=value", pair));
            continue;
        }
        std::string_view key = Trim(pair.substr(0, equals));
        std::string_view value = Trim(pair.substr(equals + 1));
        double number = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must use up the whole value: for 0.8x parsing stops before the x, so the pair
        // is refused instead of being read as 0.8.
        bool isNumber =
            error == std::errc() && end == value.data() + value.size() && !value.empty();
        // The text goes along even when it parsed as a number. Apply picks by key, so consent
        // reads the text and the other settings read the number.
        if (std::optional<std::string> why =
                Apply(settings, key, isNumber ? std::optional<double>(number) : std::nullopt,
                      std::string(value)))
            errors.emplace_back("--ads", "/" + std::string(key), std::move(*why));
    }
    if (!errors.empty()) return errors;
    return settings;
}

} // namespace clawline
