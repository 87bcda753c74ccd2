#pragma once

#include "enemies/Throwable.h"

namespace clawline {

// Stand-in until throwables land: marks the shield an enemy holds.
class Shield final : public Throwable {};

} // namespace clawline
