#pragma once

#include "platform/scene/Component.h"

namespace clawline {

/// On a grabbable object: bringing it back with the claw offers the super launch, once.
class SuperLaunchPickup final : public Component {
public:
    /// Opens the super launch offer the first time only.
    void OnPickup();
    bool Used() const { return _used; }

private:
    bool _used = false;
};

} // namespace clawline
