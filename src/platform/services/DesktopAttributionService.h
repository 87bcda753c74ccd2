#pragma once

#include "platform/services/AttributionService.h"
#include "platform/services/EventLog.h"

#include <memory>
#include <vector>

namespace clawline {

/// Stands in for the attribution service on the desktop: every start, event, ad revenue and
/// attribution becomes one line of attribution.jsonl in the storage folder. What is tracked
/// before the start is held, in order, and written when the service starts; a short while after
/// the start it reports the install as organic (a desktop install has no campaign behind it).
class DesktopAttributionService final : public AttributionService {
public:
    static constexpr const char* FILE_NAME = "attribution.jsonl";
    /// Reports held for the start; a run that never starts the service must not grow for ever.
    static constexpr std::size_t MAX_HELD = 1000;

    /// Seconds of real time from the start to the attribution report.
    float AttributionDelay = 0.5f;

    void Start(AttributionConfig config) override;
    void TrackEvent(std::string_view eventToken) override;
    void TrackAdRevenue(const AdRevenueRecord& revenue) override;
    std::string Version() const override { return "desktop-1"; }

    const EventLog& File() const { return _log; }

private:
    struct HeldEvent {
        std::string Name;
        nlohmann::ordered_json Params;
        UtcClock::TimePoint Time;
    };

    void Send(std::string name, nlohmann::ordered_json params);

    bool _started = false;
    bool _overflowLogged = false;
    AttributionConfig _config;
    std::vector<HeldEvent> _held;
    EventLog _log{FILE_NAME};
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
