/*
 * Writes attribution reports to an event log, and keeps those made before Start in memory until it
 * comes. Both Track methods go through Send, which writes or holds by _started. Start writes its
 * own line, then the held reports in order, and posts an organic attribution that follows after
 * AttributionDelay.
 */
#include "platform/services/DesktopAttributionService.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

namespace {

nlohmann::ordered_json ToJson(const AttributionRecord& r) {
    nlohmann::ordered_json json{
        {"adid", r.adid},
        {"network", r.network},
        {"adgroup", r.adgroup},
        {"campaign", r.campaign},
        {"creative", r.creative},
        {"clickLabel", r.clickLabel},
        {"trackerName", r.trackerName},
        {"trackerToken", r.trackerToken},
        {"costType", r.costType},
    };
    // A record without a cost gets an explicit null, so the key is present in every attribution
    // line.
    json["costAmount"] = r.costAmount ? nlohmann::ordered_json(*r.costAmount) : nullptr;
    json["costCurrency"] = r.costCurrency;
    return json;
}

} // namespace

void DesktopAttributionService::Start(AttributionConfig config) {
    if (_started) {
        Log::Warning("[Attribution] started again; the second start is ignored");
        return;
    }
    _started = true;
    _config = std::move(config);
    const bool production = _config.Environment == AttributionEnvironment::Production;
    Log::Info(fmt::format("[Attribution] started ({})", production ? "production" : "sandbox"));
    // The start line goes ahead of the held reports, which keep their own earlier times. A report
    // made at second 2 before a start at second 3 therefore stands below it, and times in the file
    // can step back.
    _log.Write("start",
               {{"environment", production ? "production" : "sandbox"},
                {"sendInBackground", _config.SendInBackground}},
               UtcClock::Now());
    for (const HeldEvent& e : _held)
        _log.Write(e.Name, e.Params, e.Time);
    _held.clear();
    // The callback uses a bare this, so _lifetime ties the posted answer to the service's life.
    ServiceDispatcher::Post(AttributionDelay, _lifetime, [this] {
        AttributionRecord organic;
        organic.adid = "desktop";
        organic.network = "Organic";
        organic.trackerName = "Organic";
        // Logged before the handler is told, so reports the handler makes come after the
        // attribution in the file.
        _log.Write("attribution", ToJson(organic), UtcClock::Now());
        if (_config.OnAttributionChanged) _config.OnAttributionChanged(organic);
    });
}

void DesktopAttributionService::TrackEvent(std::string_view eventToken) {
    Send("event", {{"token", std::string(eventToken)}});
}

void DesktopAttributionService::TrackAdRevenue(const AdRevenueRecord& r) {
    Send("ad_revenue", {{"source", r.Source},
                        {"revenue", r.Revenue},
                        {"currency", r.Currency},
                        {"network", r.Network},
                        {"adUnit", r.AdUnit},
                        {"placement", r.Placement}});
}

void DesktopAttributionService::Send(std::string name, nlohmann::ordered_json params) {
    if (_started) {
        _log.Write(name, params, UtcClock::Now());
        return;
    }
    // When the queue is full the oldest reports are kept and the new one is dropped, with a single
    // warning for the run.
    if (_held.size() >= MAX_HELD) {
        if (!_overflowLogged)
            Log::Warningf("[Attribution] {} reports wait for the start; later ones are dropped",
                          MAX_HELD);
        _overflowLogged = true;
        return;
    }
    _held.push_back(HeldEvent{std::move(name), std::move(params), UtcClock::Now()});
}

} // namespace clawline
