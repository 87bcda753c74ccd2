#pragma once

#include "enemies/Throwable.h"

namespace clawline {

// Stand-in until throwables land: marks a crown; the claw arms it when it takes it.
class Crown final : public Throwable {};

} // namespace clawline
