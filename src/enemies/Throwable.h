#pragma once

#include "platform/scene/Component.h"

namespace clawline {

// Stand-in until throwables land: the armed flag the claw sets when it throws.
class Throwable : public Component {
public:
    /// Armed: hurts the enemies it touches.
    bool Activated = false;
};

} // namespace clawline
