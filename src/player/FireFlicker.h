#pragma once

#include "platform/scene/Component.h"
#include "platform/time/TimedRoutine.h"
#include "platform/time/Tween.h"

namespace clawline {

/// Keeps a flame alive while its node is shown: the flames breathe in size and the node's
/// spark burst goes off again and again.
class FireFlicker final : public Component {
public:
    /// Seconds between spark bursts.
    float SparkInterval = 0.18f;
    /// How much the flames swell at the top of a breath.
    float Swell = 1.25f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TimedRoutine Sparks();

    Tween _breath;
};

} // namespace clawline
