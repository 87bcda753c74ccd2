#include "platform/services/DesktopAttributionService.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

void DesktopAttributionService::Start(AttributionConfig config) {
    if (_started) {
        Log::Warning("[Attribution] started again; the second start is ignored");
        return;
    }
    _started = true;
    _config = std::move(config);
    Log::Info(fmt::format("[Attribution] started ({})",
                          _config.Environment == AttributionEnvironment::Production ? "production"
                                                                                    : "sandbox"));
    for (const std::string& line : _held)
        Send(line);
    _held.clear();
    ServiceDispatcher::Post(AttributionDelay, _lifetime, [this] {
        AttributionRecord organic;
        organic.adid = "desktop";
        organic.network = "Organic";
        organic.trackerName = "Organic";
        if (_config.OnAttributionChanged) _config.OnAttributionChanged(organic);
    });
}

void DesktopAttributionService::TrackEvent(std::string_view eventToken) {
    std::string line = fmt::format("event {}", eventToken);
    if (_started)
        Send(line);
    else
        _held.push_back(std::move(line));
}

void DesktopAttributionService::TrackAdRevenue(const AdRevenueRecord& r) {
    std::string line = fmt::format("ad revenue {} {} from {} ({}, {}, {})", r.Revenue, r.Currency,
                                   r.Source, r.Network, r.AdUnit, r.Placement);
    if (_started)
        Send(line);
    else
        _held.push_back(std::move(line));
}

void DesktopAttributionService::Send(const std::string& line) const {
    Log::Debug("[Attribution] " + line);
}

} // namespace clawline
