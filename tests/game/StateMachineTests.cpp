/*
 * Checks the order in which a state machine runs the exit, enter and update hooks of its states,
 * and what becomes of a request made during a transition. The test states append each hook to one
 * global trace, which the fixture clears and the tests read back. Enter and exit are coroutines
 * that can span frames, so a test has to step before a transition can finish.
 */
#include "game/states/StateMachine.h"
#include "platform/time/Wait.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline {
namespace {

std::vector<std::string> g_trace;

/// Enters over `enterFrames` frames; records every hook.
class TraceState final : public State {
public:
    TraceState(std::string name, int enterFrames) : _name(std::move(name)), _frames(enterFrames) {}
    TimedRoutine EnterState() override {
        g_trace.push_back(_name + ".enter");
        for (int i = 0; i < _frames; ++i)
            co_await Wait::NextFrame();
        g_trace.push_back(_name + ".entered");
    }
    TimedRoutine ExitState() override {
        g_trace.push_back(_name + ".exit");
        // Leaving a state takes at least one frame, so exit and the next enter do not fall
        // together.
        co_await Wait::NextFrame();
    }
    void Update() override { g_trace.push_back(_name + ".update"); }

private:
    std::string _name;
    int _frames;
};

class TestMachine final : public StateMachine<TestMachine> {};

class StateMachineTest : public test::EngineFixture {
protected:
    StateMachineTest() { g_trace.clear(); }
    // Five frames of entering leave room for a request in mid-transition; quick enters without
    // waiting at all.
    TraceState slow{"slow", 5};
    TraceState quick{"quick", 0};
    TestMachine& machine = GetScene().CreateNode("Machine").AddComponent<TestMachine>();
};

TEST_F(StateMachineTest, RequestsDuringATransitionAreDroppedNotQueued) {
    machine.SetState(slow);
    EXPECT_TRUE(machine.InTransition());
    Step();
    machine.SetState(quick); // mid-transition: dropped
    // Ten frames outlast what is left of slow's enter, so a queued request would have shown up as
    // quick.enter by now.
    Step(10);
    EXPECT_EQ(machine.CurrentState, &slow);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "quick.enter"), 0);
    EXPECT_FALSE(machine.InTransition());
}

TEST_F(StateMachineTest, ExitRunsBeforeEnterAndUpdateOnlyOutsideTransitions) {
    machine.SetState(quick);
    Step(2);
    g_trace.clear();
    machine.SetState(slow);
    // One frame for quick's exit and five for slow's enter leave some of the eight for slow's
    // updates.
    Step(8);
    std::vector<std::string> expected{"quick.exit", "slow.enter", "slow.entered"};
    std::vector<std::string> hooks;
    for (const std::string& line : g_trace)
        if (line.find("update") == std::string::npos) hooks.push_back(line);
    EXPECT_EQ(hooks, expected);
    // Updates of slow only after it entered; none of quick after its exit began.
    auto entered = std::find(g_trace.begin(), g_trace.end(), "slow.entered");
    EXPECT_EQ(std::count(g_trace.begin(), entered, "slow.update"), 0);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "quick.update"), 0);
    EXPECT_GT(std::count(entered, g_trace.end(), "slow.update"), 0);
}

TEST_F(StateMachineTest, AskingForTheCurrentStateDoesNothing) {
    machine.SetState(quick);
    Step(2);
    g_trace.clear();
    machine.SetState(quick);
    EXPECT_FALSE(machine.InTransition());
    Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"quick.update"}));
}

} // namespace
} // namespace clawline
