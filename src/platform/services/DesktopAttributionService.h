#pragma once

#include "platform/services/AttributionService.h"

#include <memory>
#include <vector>

namespace clawline {

/// Stands in for the attribution service on the desktop: keeps what is tracked before the
/// start, writes every event and revenue to the debug log once started, and a short while after
/// the start reports the install as organic (a desktop install has no campaign behind it).
class DesktopAttributionService final : public AttributionService {
public:
    /// Seconds of real time from the start to the attribution report.
    float AttributionDelay = 0.5f;

    void Start(AttributionConfig config) override;
    void TrackEvent(std::string_view eventToken) override;
    void TrackAdRevenue(const AdRevenueRecord& revenue) override;
    std::string Version() const override { return "desktop-1"; }

private:
    void Send(const std::string& line) const;

    bool _started = false;
    AttributionConfig _config;
    std::vector<std::string> _held;
    /// Answers on their way check it, so they never reach a destroyed service.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
