/*
 * Writes each attribution call to Calls as separate fields; Start also stores the whole
 * configuration in Config, replacing that of an earlier Start.
 */
#include "platform/services/NullAttributionService.h"

namespace clawline {

void NullAttributionService::Start(AttributionConfig config) {
    Calls.Record("Start", config.AppToken,
                 config.Environment == AttributionEnvironment::Production ? "Production"
                                                                          : "Sandbox",
                 config.AllowSuppressLogLevel, config.SendInBackground);
    // The move comes last because the recording above still reads config's fields.
    Config = std::move(config);
}

void NullAttributionService::TrackEvent(std::string_view eventToken) {
    Calls.Record("TrackEvent", eventToken);
}

void NullAttributionService::TrackAdRevenue(const AdRevenueRecord& r) {
    Calls.Record("TrackAdRevenue", r.Source, r.Revenue, r.Currency, r.Network, r.AdUnit,
                 r.Placement);
}

} // namespace clawline
