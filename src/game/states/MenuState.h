#pragma once

#include "game/states/State.h"

namespace clawline {

/// The main menu over the current level; the first touch on the play field starts play.
class MenuState final : public State {
public:
    TimedRoutine EnterState() override;
    TimedRoutine ExitState() override;
    void Update() override;
};

} // namespace clawline
