/*
 * Fills the game's remotely tunable values from the server, falling back to the preference store.
 * Init passes each key and its variable to the Mapvalue overload for that type. Each overload asks
 * the server first, stores a received value for later starts, and otherwise reads the stored one.
 * All of them add a line to Debug, which Init logs at the end.
 */
#include "economy/ConfigManager.h"

#include "platform/core/Log.h"
#include "platform/services/RemoteVariables.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <system_error>

namespace clawline {

namespace {

constexpr std::string_view FROM_SERVER = "fromServer :  ";
constexpr std::string_view FROM_CACHE = "fromCache :  ";

/// The server's text for a key; empty when it sent none.
std::string RemoteValue(std::string_view sourceString) {
    return Services::Get<RemoteVariables>().GetString(sourceString, "");
}

/// A server's text is untrusted: only a whole decimal number that fits is taken. from_chars
/// neither throws nor looks at the locale, so "1,5" or "12abc" never half-parse.
template <typename T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Two checks are needed: "3000000000" fails the first for a 32-bit integer because it does not
    // fit, while "12abc" parses as 12 but leaves ptr short of the end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Each entry begins with a line break, so the log's heading stands on a line of its own.
void AppendLine(std::string_view origin, std::string_view sourceString, std::string_view value) {
    ConfigManager::Debug += fmt::format("\n{}{} : {}", origin, sourceString, value);
}

} // namespace

// ShowAppOpenAd reads its flag through this same key, "maxappOpenAds", before Init has run.
// Changing the prefix would orphan the values already stored on devices.
std::string ConfigManager::CacheKey(std::string_view sourceString) {
    return "max" + std::string(sourceString);
}

void ConfigManager::Init() {
    Mapvalue("ab_experiment_name", Configs.ab_experiment_name);
    Mapvalue("interstitialTimer", Configs.interstitialTimer);
    Mapvalue("rvInterstitialTimer", Configs.rvInterstitialTimer);
    Mapvalue("interstitialStartTime", Configs.interstitialStartTime);
    Mapvalue("adaptiveBanner", Configs.adaptiveBanner);
    Mapvalue("appOpenAds", Configs.appOpenAds);
    Log::Info("Remote Config:" + Debug);
}

void ConfigManager::Mapvalue(std::string_view sourceString, std::string& targetVariable) {
    std::string remote = RemoteValue(sourceString);
    std::string_view origin = FROM_CACHE;
    // An empty text counts as no answer, so a server cannot clear a stored name by sending an
    // empty one.
    if (remote.empty()) {
        // The current value doubles as the fallback, so with nothing stored the variable keeps
        // what it had.
        targetVariable = Preferences::GetString(CacheKey(sourceString), targetVariable);
    } else {
        targetVariable = std::move(remote);
        Preferences::SetString(CacheKey(sourceString), targetVariable);
        origin = FROM_SERVER;
    }
    AppendLine(origin, sourceString, targetVariable);
}

void ConfigManager::Mapvalue(std::string_view sourceString, std::int32_t& targetVariable) {
    std::string remote = RemoteValue(sourceString);
    std::string_view origin = FROM_CACHE;
    if (remote.empty()) {
        targetVariable = Preferences::GetInt(CacheKey(sourceString), targetVariable);
    } else {
        // A text that does not parse becomes 0, and that 0 is stored too: a later start without an
        // answer reads 0, not the compiled-in default.
        targetVariable = ParseWhole<std::int32_t>(remote).value_or(0);
        Preferences::SetInt(CacheKey(sourceString), targetVariable);
        origin = FROM_SERVER;
    }
    AppendLine(origin, sourceString, std::to_string(targetVariable));
}

void ConfigManager::Mapvalue(std::string_view sourceString, float& targetVariable) {
    std::string remote = RemoteValue(sourceString);
    std::string_view origin = FROM_CACHE;
    if (remote.empty()) {
        targetVariable = Preferences::GetFloat(CacheKey(sourceString), targetVariable);
    } else {
        // "inf" and "nan" parse, but are no number a pacing value can use.
        std::optional<float> parsed = ParseWhole<float>(remote);
        // The finite check runs before storing, so neither the variable nor the cache takes an
        // infinity or a NaN from the server; both get 0.
        targetVariable = parsed && std::isfinite(*parsed) ? *parsed : 0.0f;
        Preferences::SetFloat(CacheKey(sourceString), targetVariable);
        origin = FROM_SERVER;
    }
    AppendLine(origin, sourceString, fmt::format("{}", targetVariable));
}

} // namespace clawline
