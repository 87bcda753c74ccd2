#pragma once

#include "platform/services/TavrinAnalytics.h"

namespace clawline {

/// Stands in for the publisher's analytics service on the desktop, feeding the one back end the
/// desktop has, the analytics service: a custom event goes under its evName, any other report
/// under its operation's name, with its arguments and extra data as the event's parameters.
class DesktopTavrinAnalytics final : public TavrinAnalytics {
public:
    /// The name a report's exclusiveTo must list to reach the analytics service.
    static constexpr std::string_view TARGET = "analytics";

protected:
    void Send(const PublisherReport& report) override;
};

} // namespace clawline
