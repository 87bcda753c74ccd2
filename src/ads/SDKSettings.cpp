/*
 * Reads the advertising settings from a JSON asset into one static record. Init calls Load, which
 * reads the file and passes its text to Parse; Parse fills a fresh record and gathers problems
 * beside it. A Result can therefore hold no record, a record with problems, or a record alone, and
 * Init treats the three differently. Settings is replaced only in Init, after parsing has ended,
 * so a half-read record is never visible there.
 */
#include "ads/SDKSettings.h"

#include "game/Assets.h"
#include "platform/core/Log.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonObjectText.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace clawline {

// Holds empty texts and a false banner flag until Init replaces it.
SDKSettings SDKSettings::Settings;

namespace {

using Json = nlohmann::ordered_json;

// Ties a JSON key to the member it fills, so Parse handles the plain text fields with one lookup.
// A new text field needs a row in TEXTS, otherwise its key is reported as unknown.
struct TextField {
    std::string_view Key;
    std::string SDKSettings::*Member;
};

// clang-format off
constexpr std::array<TextField, 16> TEXTS{{
    {"ApplovinSDKKey",              &SDKSettings::ApplovinSDKKey},
    {"AndroidInterstitialAdUnitId", &SDKSettings::AndroidInterstitialAdUnitId},
    {"AndroidRewardedAdUnitId",     &SDKSettings::AndroidRewardedAdUnitId},
    {"AndroidBannerAdUnitId",       &SDKSettings::AndroidBannerAdUnitId},
    {"AndroidAppOpenAdUnitId",      &SDKSettings::AndroidAppOpenAdUnitId},
    {"IOSInterstitialAdUnitId",     &SDKSettings::IOSInterstitialAdUnitId},
    {"IOSRewardedAdUnitId",         &SDKSettings::IOSRewardedAdUnitId},
    {"IOSBannerAdUnitId",           &SDKSettings::IOSBannerAdUnitId},
    {"IOSAppOpenAdUnitId",          &SDKSettings::IOSAppOpenAdUnitId},
    {"CNInterstitialAdUnitId",      &SDKSettings::CNInterstitialAdUnitId},
    {"CNRewardedAdUnitId",          &SDKSettings::CNRewardedAdUnitId},
    {"CNBannerAdUnitId",            &SDKSettings::CNBannerAdUnitId},
    {"CNAppOpenAdUnitId",           &SDKSettings::CNAppOpenAdUnitId},
    {"AdjustAndroidToken",          &SDKSettings::AdjustAndroidToken},
    {"AdjustIOSToken",              &SDKSettings::AdjustIOSToken},
    {"CNAdjustIOSToken",            &SDKSettings::CNAdjustIOSToken},
}};
// clang-format on

constexpr std::string_view SHOW_BANNER_KEY = "ShowBannerOnStart";
// Handled apart from TEXTS because its value is an object with names of its own, not a single
// text.
constexpr std::string_view EXTRA_KEY = "ExtraParameters";

// Writes a key as a JSON pointer for messages. The library escapes special characters, so "a/b"
// gives "/a~1b" and cannot be mistaken for two levels.
std::string Pointer(std::string_view key) {
    return (Json::json_pointer() / std::string(key)).to_string();
}

} // namespace

std::filesystem::path SDKSettings::AssetPath() {
    return Assets::SettingsFolder() / (std::string(ASSET_NAME) + ".json");
}

Result<SDKSettings> SDKSettings::Parse(std::string_view text, std::string_view source) {
    const std::string file(source);
    Result<Json> parsed = JsonObjectText::Parse(text, file, MAX_NESTING);
    // Without a parsed object there are no fields to keep, so the errors go back without a record.
    if (!parsed) return parsed.Errors();
    Json json = std::move(parsed).Value();

    SDKSettings settings;
    std::vector<DataError> problems;
    // One bad field does not end the loop: it is noted and the rest are still read, so a single
    // run reports every problem found at this stage.
    for (const auto& [key, value] : json.items()) {
        if (key == SHOW_BANNER_KEY) {
            if (value.is_boolean())
                settings.ShowBannerOnStart = value.get<bool>();
            else
                problems.emplace_back(file, Pointer(key), "must be true or false");
            continue;
        }
        if (key == EXTRA_KEY) {
            if (!value.is_object()) {
                problems.emplace_back(file, Pointer(key), "must be an object of texts");
                continue;
            }
            // Entries are judged one by one, so a bad one is left out while its neighbours stay.
            // The ordered JSON type keeps the order of the file, which the list of parameters
            // relies on. A bad entry x is reported as "/ExtraParameters/x".
            for (const auto& [name, parameter] : value.items()) {
                if (parameter.is_string())
                    settings.ExtraParameters.emplace_back(name, parameter.get<std::string>());
                else
                    problems.emplace_back(file, Pointer(key) + Pointer(name), "must be a text");
            }
            continue;
        }
        // Named again because a lambda may not capture a structured binding before clang 16.
        const std::string& name = key;
        // Keys match exactly, including upper and lower case.
        auto field = std::find_if(TEXTS.begin(), TEXTS.end(),
                                  [&](const TextField& f) { return f.Key == name; });
        if (field == TEXTS.end()) {
            problems.emplace_back(file, Pointer(key), "is not a field of the settings");
            continue;
        }
        if (value.is_string())
            settings.*(field->Member) = value.get<std::string>();
        else
            problems.emplace_back(file, Pointer(key), "must be a text");
    }
    // Problems travel with the record instead of replacing it, so the caller can use the good
    // fields and still log the bad ones.
    return Result<SDKSettings>(std::move(settings), std::move(problems));
}

Result<SDKSettings> SDKSettings::Load(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::Read(file, MAX_FILE_BYTES);
    if (!text) return text.Errors();
    return Parse(text.Value(), file.string());
}

void SDKSettings::Init() {
    Result<SDKSettings> loaded = Load(AssetPath());
    // This branch means no record at all. Settings is reset so that values from an earlier Init do
    // not stay in use.
    if (!loaded) {
        Log::Error("SDK Settings could not be loaded; no ads will load:\n" + loaded.ErrorText());
        Settings = SDKSettings();
        return;
    }
    // Here a record exists but some fields were refused. The text is logged before the record is
    // moved out, and the usable fields are still taken.
    if (!loaded.IsOk()) Log::Error("SDK Settings have problems:\n" + loaded.ErrorText());
    Settings = std::move(loaded).Value();
    Log::Info("SDK Settings Loaded");
}

} // namespace clawline
