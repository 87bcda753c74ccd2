#pragma once

#include "platform/scene/Component.h"

namespace clawline {

// Stand-in until rockets land: the claw tells a rocket it has been caught.
class Rocket final : public Component {
public:
    void HandleGrabbed() {}
};

} // namespace clawline
