#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/TavrinAnalytics.h"

namespace clawline {

/// Records every report as "Name(key=value, ...)" with the arguments given, each value in JSON
/// form: LevelStart(levelNum=7, attemptNum=2, missionType="Level", missionName="Level").
class NullTavrinAnalytics final : public TavrinAnalytics {
public:
    using Interface = TavrinAnalytics;

    CallRecorder Calls;

protected:
    void Send(const PublisherReport& report) override;
};

} // namespace clawline
