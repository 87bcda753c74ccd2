#pragma once

#include "platform/services/AnalyticsService.h"
#include "platform/services/EventLog.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace clawline {

/// Stands in for the analytics service on the desktop: every event becomes one line of
/// analytics.jsonl in the storage folder. The readiness check runs on a worker thread, as a
/// phone SDK's does, and checks that the storage folder takes the file; what it hands back
/// crosses threads as one flag. Events logged before the check has passed wait, in order, and
/// are written once it has; after a failed check nothing is written for the rest of the run.
class DesktopAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    /// Events kept while the check is on its way; a run that never checks must not grow for ever.
    static constexpr std::size_t MAX_WAITING = 1000;
    /// The status the check answers when the storage folder does not take the file.
    static constexpr int STATUS_STORAGE_UNAVAILABLE = 1;

    /// Seconds of wall-clock time the worker takes over the check, as a network round trip would.
    float CheckDelay = 0.2f;
    /// What the check answers when the storage is fine; anything but 0 leaves the service out.
    int DependencyStatus = 0;

    DesktopAnalyticsService() = default;
    /// Waits for a check on its way (CheckDelay at most) and writes what waited if it passed:
    /// a short run must not lose its events at exit.
    ~DesktopAnalyticsService() override;

    /// `onComplete` runs on the worker thread. A check asked for while one is on its way
    /// replaces it.
    void CheckDependencies(std::function<void(int status)> onComplete) override;
    void LogEvent(std::string_view name,
                  const std::vector<AnalyticsParameter>& parameters = {}) override;

    /// The events still waiting for the check.
    std::size_t Waiting() const { return _waiting.size(); }
    const EventLog& File() const { return _log; }

private:
    struct HeldEvent {
        std::string Name;
        nlohmann::ordered_json Params;
        UtcClock::TimePoint Time;
    };
    static constexpr int PENDING = -1;
    static constexpr int UNCHECKED = -2;

    /// Main thread: reads the flag, and writes or drops what waits once the answer is in.
    void Settle();
    void WatchForAnswer();

    EventLog _log{FILE_NAME};
    /// The one thing the worker writes.
    std::atomic<int> _status{UNCHECKED};
    bool _settled = false;
    bool _overflowLogged = false;
    std::vector<HeldEvent> _waiting;
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
    /// Last member: joined first, before anything it could still touch goes away.
    std::jthread _worker;
};

} // namespace clawline
