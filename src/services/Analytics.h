#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/services/AttributionService.h"
#include "platform/services/TavrinAnalytics.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace clawline {

/// The game's analytics facade. Level reports and custom events go to the publisher's service;
/// the milestones (rewarded videos watched, days retained) go to the attribution service and, once
/// it is ready, to the analytics service; a new attribution becomes an event. Everything is
/// static: the component only gives the facade a node of its own that survives scene loads.
class Analytics final : public Component {
public:
    enum class LevelState { Start = 0, Complete = 1, Restart = 2, Fail = 3, Skip = 4 };

    /// The one component, made by Init.
    static inline Ref<Analytics> Instance;
    /// The analytics service has passed its readiness check: false until then, and for good when
    /// the check fails. The check may answer on another thread, so this flag is all it writes.
    static inline std::atomic<bool> FirebaseInitialized{false};
    /// A new attribution: its adid and the whole record.
    static inline Event<const std::string&, const AttributionRecord&> OnAdjustAttribution;
    /// The attribution service has been started.
    static inline Event<> OnAdjustInitialized;

    /// Attribution event tokens of the milestones.
    static constexpr std::string_view WATCH_REWARDED_5 = "kqe2tv";
    static constexpr std::string_view WATCH_REWARDED_15 = "ga4xmn";
    static constexpr std::string_view D3_RETAINED = "hy3rcz";
    static constexpr std::string_view D7_RETAINED = "w6fjk2";
    /// The preference holding the attempts at the current level, sent with every power-up.
    static constexpr std::string_view CURRENT_LEVEL_ATTEMPTS_KEY = "currentLevelAttempts";

    /// Callers pass PlayerData.TotalLevel and PlayerData.LevelAttempt; a skip sends nothing.
    static void LogLevel(LevelState state, int level, int attempt);
    /// Level reports (start, complete, fail) sent since the start: a frame that reports one
    /// builds the report's texts, which the frame-cost figures tell apart.
    static std::uint64_t LevelReports();
    static void PowerUpUsed(std::string_view missionName, std::string_view missionId,
                            std::string_view missionType, std::string_view powerUpName);
    /// `count` is the number of rewarded videos paid so far; 2, 3, 5 and 15 are milestones.
    static void LogRewardedWatchedUA(int count);

    /// Makes the facade, once, after the first scene has loaded: its node, the analytics
    /// service's readiness check and the retention check. A second call does nothing.
    static void Init();
    /// Starts the attribution service. Init subscribes it to the ad manager's initialised event:
    /// the attribution service may only start once the consent status has been passed on.
    static void InitAdjust();

    /// Forgets what a run set up (instance, flags, subscriptions), as a new process would.
    static void ResetForTesting();

protected:
    void OnFrame() override;

private:
    static void AttributionChangedDelegate(const AttributionRecord& attribution);
    static void InitializeFirebase();
    static void AdjustAttribution(const std::string& id, const AttributionRecord& attribution);
    /// Adds the player's level and coins; `additionalData` null sends `eventParams` as the
    /// event's data, which is what every caller does.
    static void LogCustomEvent(std::string_view eventName, ReportData eventParams,
                               const ReportData* additionalData);
    static void LogUAEvent(std::string_view eventName);
    static std::string_view GetAdjustToken(std::string_view eventName);
    static void LogRetentionUA();

    /// The readiness check's status, -1 until it answers; read on the main thread to log it.
    static inline std::atomic<int> _dependencyStatus{-1};
    static inline bool _dependencyStatusLogged = false;
    static inline bool _adjustStarted = false;
    static inline EventHandlerId _maxInitializedHandler;
};

} // namespace clawline
