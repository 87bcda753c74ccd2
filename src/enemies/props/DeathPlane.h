#pragma once

#include "platform/scene/Component.h"

namespace clawline {

/// A kill volume under a level: what falls in vanishes (its own node is deactivated), and a
/// boss that falls in dies, so a stage can always be finished.
class DeathPlane final : public Component {
public:
    /// Shows every death plane's volume, for laying out levels; off in play.
    static inline bool ShowDebugView = false;

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnFrame() override;
};

} // namespace clawline
