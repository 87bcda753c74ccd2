#pragma once

#include "platform/time/TimedRoutine.h"

namespace clawline {

/// One state of a StateMachine. States hold no data, so one object per state class can serve
/// every scene load.
class State {
public:
    virtual ~State() = default;
    /// Runs (over as many frames as it likes) when the state is entered.
    virtual TimedRoutine EnterState() = 0;
    /// Runs when the state is left, before the next state's EnterState.
    virtual TimedRoutine ExitState() = 0;
    /// Once per frame while the state is current and no transition runs.
    virtual void Update() = 0;
};

} // namespace clawline
