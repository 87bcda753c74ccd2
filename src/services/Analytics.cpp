/*
 * Sets up the reporting back ends once, then turns game events into records for them. Startup
 * creates the surviving node, leaves the attribution start to an ad manager event, launches an
 * asynchronous readiness check and finally compares the saved dates with the clock. Milestones
 * pass through a name-to-token lookup that decides whether they are sent, while custom events gain
 * the player's level and balance on their way to the publisher. The static flags tie these paths
 * together: one is written by the readiness callback and read when a milestone is sent, another
 * keeps the attribution start single.
 */
#include "services/Analytics.h"

#include "ads/AdManager.h"
#include "ads/SDKSettings.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Services.h"
#include "platform/storage/Preferences.h"
#include "platform/time/DateText.h"

#include <chrono>
#include <exception>
#include <optional>

namespace clawline {

namespace {

using namespace std::chrono;

constexpr std::string_view RETENTION_ERROR = "error logging retention: ";

TavrinAnalytics& Publisher() {
    return Services::Get<TavrinAnalytics>();
}

sys_seconds PresentInstant() {
    // Whole seconds, so the result has the same precision as the stored dates it is compared with
    // and subtracted from.
    return floor<seconds>(UtcClock::Now());
}

/// A stored date, or nothing when there is none or it cannot be read; unreadable text is
/// counted as a first start, which is never worse for the player than a wrong date.
std::optional<sys_seconds> StoredDate(const std::string& text, std::string_view field) {
    if (text.empty()) return std::nullopt;
    Result<sys_seconds> date =
        DateText::Parse(text, PersistentData::FilePath(), "/" + std::string(field));
    if (date) return date.Value();
    // Dumping the text as JSON quotes it and escapes control characters. The replace handler
    // matters because the default one throws on invalid UTF-8, and damaged text is just what
    // reaches this line.
    Log::Warningf(
        "[Analytics] {} ({}); the retention check counts it as a first start", date.ErrorText(),
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return std::nullopt;
}

} // namespace

void Analytics::Init() {
    if (Instance) return;
    SceneNode& node = Engine::Current().GetScene().CreateNode("Analytics");
    Instance = &node.AddComponent<Analytics>();
    // On a phone the attribution service's own component joins this node; on the desktop the
    // installed back end is the whole service.
    node.MarkSurviveLoad();
    // The id is kept because ResetForTesting needs it to remove this subscription.
    _maxInitializedHandler = AdManager::OnMaxInitialized.Add([] { InitAdjust(); });
    InitializeFirebase();
    LogRetentionUA();
}

void Analytics::InitAdjust() {
    // Started once: a second start would double every attribution event.
    if (_adjustStarted) return;
    // Set before the start, so a repeated ad manager event, or one raised while the service is
    // starting, returns at the check above.
    _adjustStarted = true;
    // Subscribed before Start, so an attribution reported as soon as the service runs already
    // finds its handler.
    OnAdjustAttribution.Add(&AdjustAttribution);
    AttributionConfig config;
    config.AppToken = SDKSettings::Settings.AdjustAndroidToken;
    config.Environment = AttributionEnvironment::Production;
    config.AllowSuppressLogLevel = true;
    config.SendInBackground = true;
    config.OnAttributionChanged = &AttributionChangedDelegate;
    Services::Get<AttributionService>().Start(std::move(config));
    if (OnAdjustInitialized.HasSubscribers()) OnAdjustInitialized.Invoke();
    Log::Info("[Analytics] The attribution service is initialized");
}

void Analytics::InitializeFirebase() {
    Services::Get<AnalyticsService>().CheckDependencies([](int status) {
        // Possibly on the service's worker thread: flags only, the log line waits for OnFrame.
        if (status == 0) FirebaseInitialized.store(true);
        // Stored after the ready flag: once OnFrame reads status 0 here, FirebaseInitialized is
        // already true.
        _dependencyStatus.store(status);
    });
}

void Analytics::OnFrame() {
    if (_dependencyStatusLogged) return;
    const int status = _dependencyStatus.load();
    // Negative means the check has not answered yet, so the next frame looks again. The first
    // answer is logged once and later frames leave at the top.
    if (status < 0) return;
    _dependencyStatusLogged = true;
    if (status == 0)
        Log::Info("[Analytics] The analytics service is initialized");
    else
        Log::Errorf("[Analytics] Could not resolve all analytics dependencies: {}", status);
}

void Analytics::AttributionChangedDelegate(const AttributionRecord& attribution) {
    OnAdjustAttribution.Invoke(attribution.adid, attribution);
}

void Analytics::AdjustAttribution(const std::string& id, const AttributionRecord& attribution) {
    // A record equal to a default-constructed one carries no attribution data, so no event is made
    // of it.
    if (attribution == AttributionRecord{}) return;
    ReportData params = ReportData::object();
    params["userID"] = id;
    params["eventTimestamp"] = DateText::Format(PresentInstant());
    params["adjAttrAdgroup"] = attribution.adgroup;
    params["adjAttrCampaign"] = attribution.campaign;
    // An absent cost is sent as JSON null, which keeps the key in the event and tells an unknown
    // cost from a cost of zero.
    params["adjAttrCostAmount"] =
        attribution.costAmount ? ReportData(*attribution.costAmount) : ReportData(nullptr);
    params["adjAttrCostCurrency"] = attribution.costCurrency;
    params["adjAttrCostType"] = attribution.costType;
    params["adjAttrCreative"] = attribution.creative;
    params["adjAttrNetwork"] = attribution.network;
    params["adjAttrTrackerName"] = attribution.trackerName;
    params["adjAttrTrackerToken"] = attribution.trackerToken;
    params["sdkVersion"] = Services::Get<AttributionService>().Version();
    LogCustomEvent("adjustAttribution", std::move(params), nullptr);
}

void Analytics::LogCustomEvent(std::string_view eventName, ReportData eventParams,
                               const ReportData* additionalData) {
    // The string-keyed writes below need a JSON object; any other kind of value is dropped and
    // replaced by an empty one.
    if (!eventParams.is_object()) eventParams = ReportData::object();
    const PlayerData& data = PersistentData::PlayerData();
    // These two keys are reserved: a caller's own values under the same names are overwritten.
    eventParams["userLevel"] = data.CurrentLevel;
    eventParams["currentSoftBalance"] = data.Currency;
    if (additionalData)
        Publisher().LogEvent(eventName, eventParams, *additionalData, {});
    else
        Publisher().LogEvent(eventName, eventParams);
}

void Analytics::PowerUpUsed(std::string_view missionName, std::string_view missionId,
                            std::string_view missionType, std::string_view powerUpName) {
    ReportData params = ReportData::object();
    params["missionName"] = std::string(missionName);
    params["missionId"] = std::string(missionId);
    params["missionType"] = std::string(missionType);
    // Reads 0 when the preference has never been written.
    params["missionAttempt"] = Preferences::GetInt(CURRENT_LEVEL_ATTEMPTS_KEY, 0);
    params["powerUpName"] = std::string(powerUpName);
    LogCustomEvent("powerUpUsed", std::move(params), nullptr);
}

namespace {
std::uint64_t g_levelReports = 0;
} // namespace

std::uint64_t Analytics::LevelReports() {
    return g_levelReports;
}

void Analytics::LogLevel(LevelState state, int level, int attempt) {
    ++g_levelReports;
    constexpr std::string_view MISSION = "Level";
    switch (state) {
    case LevelState::Start:
        Publisher().LevelStart(level, attempt, {}, {}, {}, MISSION, MISSION);
        break;
    case LevelState::Complete:
        Publisher().LevelComplete(level, attempt, {}, {}, {}, {}, MISSION, MISSION);
        break;
    case LevelState::Restart:
        Publisher().LevelRestart(level, attempt, {}, {}, {}, MISSION, MISSION);
        break;
    case LevelState::Fail:
        Publisher().LevelFail(level, attempt, {}, {}, {}, MISSION, MISSION);
        break;
    case LevelState::Skip:
        break;
    }
}

void Analytics::LogUAEvent(std::string_view eventName) {
    Log::Info("Logging UA Events: " + std::string(eventName));
    std::string_view token = GetAdjustToken(eventName);
    // A name without a token ends here, after the log line, and reaches neither service. For
    // example, "d15_retained" is only logged, while "d7_retained" goes on.
    if (token.empty()) return;
    Services::Get<AttributionService>().TrackEvent(token);
    // Nothing is queued: a milestone reached before the readiness check has passed goes to the
    // attribution service alone.
    if (FirebaseInitialized) Services::Get<AnalyticsService>().LogEvent(eventName);
}

// Matches the whole name exactly, so the strings built in LogRewardedWatchedUA and LogRetentionUA
// must stay in step with these. The empty result is what LogUAEvent takes as "do not send".
std::string_view Analytics::GetAdjustToken(std::string_view eventName) {
    if (eventName == "watch_rewarded_5") return WATCH_REWARDED_5;
    if (eventName == "watch_rewarded_15") return WATCH_REWARDED_15;
    if (eventName == "d3_retained") return D3_RETAINED;
    if (eventName == "d7_retained") return D7_RETAINED;
    return {};
}

void Analytics::LogRewardedWatchedUA(int count) {
    // Equality rather than a threshold, so each milestone belongs to one exact count: 5 builds
    // "watch_rewarded_5", while 6 builds nothing.
    if (count == 2 || count == 3 || count == 5 || count == 15)
        LogUAEvent(fmt::format("watch_rewarded_{}", count));
}

void Analytics::LogRetentionUA() {
    const sys_seconds present = PresentInstant();
    PlayerData& data = PersistentData::PlayerData();
    if (data.InstallTime.empty()) data.InstallTime = DateText::Format(present);
    try {
        std::optional<sys_seconds> lastLogin = StoredDate(data.LastLogin, "LastLogin");
        std::optional<sys_seconds> installTime = StoredDate(data.InstallTime, "InstallTime");
        // With an unreadable install date the count restarts from now: dayCount becomes 0 and no
        // retention milestone can match on this start.
        if (!installTime) {
            installTime = present;
            data.InstallTime = DateText::Format(present);
        }
        // Full 24-hour periods since the install, not calendar dates: installed on the 1st at
        // 10:00 and started on the 4th at 12:00 is 74 hours, which gives 3.
        const auto dayCount = duration_cast<days>(present - *installTime).count();
        // A clock behind either stored date makes the day count meaningless. Returning here leaves
        // LastLogin as it was and skips the save, so the check keeps failing until the clock has
        // caught up with the stored date.
        if ((lastLogin && present < *lastLogin) || present < *installTime) {
            Publisher().ErrorEvent(ErrorType::Error,
                                   std::string(RETENTION_ERROR) + "sanity check, possible cheater");
            return;
        }
        // Compares UTC calendar days, so a second start on the same date repeats no milestone. A
        // missing last login counts as a new day.
        const bool newDay = !lastLogin || floor<days>(present) > floor<days>(*lastLogin);
        if (newDay && (dayCount == 3 || dayCount == 7 || dayCount == 15))
            LogUAEvent(fmt::format("d{}_retained", dayCount));
        // Must follow the newDay test, which needs the previous login; written earlier, it would
        // make every start look like a repeat on the same day.
        data.LastLogin = DateText::Format(present);
        // An install time read from an older form is kept in the one form from now on.
        data.InstallTime = DateText::Format(*installTime);
        PersistentData::Save();
    } catch (const std::exception& e) {
        // A failure while reporting or saving becomes an error event instead of escaping into
        // Init.
        Publisher().ErrorEvent(ErrorType::Error, std::string(RETENTION_ERROR) + e.what());
    }
}

void Analytics::ResetForTesting() {
    Instance.Reset();
    FirebaseInitialized.store(false);
    _dependencyStatus.store(-1);
    _dependencyStatusLogged = false;
    _adjustStarted = false;
    // Removal needs the stored id, so it comes before the id is cleared. A handler left behind
    // would be joined by a second one at the next Init.
    AdManager::OnMaxInitialized.Remove(_maxInitializedHandler);
    _maxInitializedHandler = {};
    OnAdjustAttribution.Clear();
    OnAdjustInitialized.Clear();
}

} // namespace clawline
