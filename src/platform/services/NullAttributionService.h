#pragma once

#include "platform/services/AttributionService.h"
#include "platform/services/CallRecorder.h"

namespace clawline {

/// Records every call and keeps the configuration it was started with, so a test can report an
/// attribution through it.
class NullAttributionService final : public AttributionService {
public:
    using Interface = AttributionService;

    CallRecorder Calls;
    /// The configuration of the last Start; empty before.
    std::optional<AttributionConfig> Config;

    void Start(AttributionConfig config) override;
    void TrackEvent(std::string_view eventToken) override;
    void TrackAdRevenue(const AdRevenueRecord& revenue) override;
    std::string Version() const override { return "null"; }
};

} // namespace clawline
