#pragma once

#include "game/states/State.h"

namespace clawline {

/// A level is being played.
class GameState final : public State {
public:
    TimedRoutine EnterState() override;
    TimedRoutine ExitState() override;
    void Update() override;
};

} // namespace clawline
