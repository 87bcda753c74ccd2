#pragma once

#include "game/states/State.h"
#include "platform/scene/Singleton.h"
#include "platform/time/Wait.h"

namespace clawline {

/// A singleton that owns one current State and switches through the old state's exit routine
/// and the new state's entry routine. A request made during a transition is dropped, not
/// queued, and asking for the current state does nothing.
template <typename T> class StateMachine : public Singleton<T> {
public:
    State* CurrentState = nullptr;

    void SetState(State& state) {
        if (_inTransition || &state == CurrentState) return;
        this->StartRoutine(TransitiontoState(state));
    }

    bool InTransition() const { return _inTransition; }

protected:
    void OnFrame() override {
        if (!_inTransition && CurrentState) CurrentState->Update();
    }

private:
    TimedRoutine TransitiontoState(State& state) {
        _inTransition = true;
        if (CurrentState) co_await CurrentState->ExitState();
        CurrentState = &state;
        co_await state.EnterState();
        _inTransition = false;
    }

    bool _inTransition = false;
};

} // namespace clawline
