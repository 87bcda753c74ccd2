#pragma once

#include "game/states/State.h"

namespace clawline {

/// The stage is won or lost: the retry offer or the end-of-level view is shown.
class EndState final : public State {
public:
    TimedRoutine EnterState() override;
    TimedRoutine ExitState() override;
    void Update() override;
};

} // namespace clawline
