#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace clawline {

/// Where the install came from, as the attribution service reports it.
struct AttributionRecord {
    std::string adid;
    std::string network;
    std::string adgroup;
    std::string campaign;
    std::string creative;
    std::string clickLabel;
    std::string trackerName;
    std::string trackerToken;
    std::string costType;
    std::optional<double> costAmount;
    std::string costCurrency;

    bool operator==(const AttributionRecord&) const = default;
};

enum class AttributionEnvironment { Sandbox, Production };

/// What the attribution service starts with.
struct AttributionConfig {
    std::string AppToken;
    AttributionEnvironment Environment = AttributionEnvironment::Production;
    /// Lets the service keep its own log quiet in production.
    bool AllowSuppressLogLevel = false;
    bool SendInBackground = false;
    /// Called on the main thread whenever the attribution changes.
    std::function<void(const AttributionRecord&)> OnAttributionChanged;
};

/// One paid ad impression, for the attribution service.
struct AdRevenueRecord {
    std::string Source;
    /// In Currency.
    double Revenue = 0;
    std::string Currency;
    std::string Network;
    std::string AdUnit;
    std::string Placement;
};

/// The attribution service: install attribution, events by token and ad revenue. Events and
/// revenue tracked before Start are kept and sent once it has started.
class AttributionService {
public:
    static constexpr std::string_view SERVICE_NAME = "attribution";

    virtual ~AttributionService() = default;
    virtual void Start(AttributionConfig config) = 0;
    virtual void TrackEvent(std::string_view eventToken) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& revenue) = 0;
    virtual std::string Version() const = 0;
};

} // namespace clawline
