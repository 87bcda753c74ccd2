#pragma once

#include "game/states/EndState.h"
#include "game/states/GameState.h"
#include "game/states/MenuState.h"
#include "game/states/StateMachine.h"

namespace clawline {

/// The app's state machine: menu (the level waits for the first touch), game (a level is being
/// played), end (the stage is won or lost). A fresh one comes with every game-scene load and
/// enters the menu on its first frame.
class GameStateMgr final : public StateMachine<GameStateMgr> {
public:
    // One object per state for the whole process: states hold no data.
    static inline clawline::MenuState MenuState;
    static inline clawline::GameState GameState;
    static inline clawline::EndState EndState;

    /// The current state's name ("MenuState", ...), or "None", for logs and automation.
    const char* CurrentStateName() const;

protected:
    void OnFirstFrame() override;
};

} // namespace clawline
