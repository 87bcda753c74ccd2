/*
 * Drives the engine frame by frame through the fixture's Step and checks the order of callbacks,
 * the clocks and pointer input; a separate test covers Event. Stepper and Probe append to one
 * shared Trace, so a single list shows how physics steps and component callbacks interleave. The
 * fixture queues pointer calls until the next Step.
 */
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline {
namespace {

struct Trace {
    std::vector<std::string> Lines;
};

class Stepper final : public PhysicsStepper {
public:
    explicit Stepper(Trace& trace) : _trace(trace) {}
    // Milliseconds are cut to an int, so a dt of 0.02 is logged as "world 20".
    void Step(float dt) override {
        _trace.Lines.push_back("world " + std::to_string(int(dt * 1000)));
    }

private:
    Trace& _trace;
};

class Probe final : public Component {
public:
    explicit Probe(Trace& trace) : _trace(trace) {}

protected:
    // During a physics step DeltaTime reads the fixed 20 ms, even when the frame itself lasts 50
    // ms.
    void OnPhysicsStep() override {
        _trace.Lines.push_back("step dt=" + std::to_string(int(Time::DeltaTime() * 1000)));
    }
    void OnFirstFrame() override { _trace.Lines.push_back("first"); }
    void OnFrame() override { _trace.Lines.push_back("frame"); }

private:
    Trace& _trace;
};

class FrameLoopTest : public test::EngineFixture {};

TEST_F(FrameLoopTest, PhysicsStepsFollowGameTimeAndComeBeforeFrames) {
    Trace trace;
    Stepper stepper(trace);
    GetEngine().SetPhysics(&stepper);
    GetScene().CreateNode("P").AddComponent<Probe>(trace);
    Step(1, 0.02f);
    EXPECT_EQ(trace.Lines, (std::vector<std::string>{"world 20", "first", "frame"}))
        << "not started yet, so no OnPhysicsStep in its first frame";
    trace.Lines.clear();
    Step(1, 0.05f); // two steps due (0.07 s of game time, 0.06 stepped)
    EXPECT_EQ(trace.Lines, (std::vector<std::string>{"step dt=20", "world 20", "step dt=20",
                                                     "world 20", "frame"}));
    trace.Lines.clear();
    Time::SetTimeScale(0);
    Step(10, 0.05f);
    EXPECT_EQ(std::count(trace.Lines.begin(), trace.Lines.end(), "world 20"), 0)
        << "a paused game steps no physics";
    // The stepper is a local that dies before the fixture is torn down, so the engine must let go
    // of its pointer here.
    GetEngine().SetPhysics(nullptr);
}

TEST_F(FrameLoopTest, ClocksAdvanceScaledRealAndCapped) {
    Time::SetTimeScale(0.5f);
    // Four frames of 0.25 s stay under the cap: 4 * 0.25 * 0.5 = 0.5 s of game time against 1 s of
    // real time.
    Step(4, 0.25f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-6);
    EXPECT_NEAR(Time::RealTimeSinceStart(), 1.0, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 4u);
    Time::SetTimeScale(1);
    Step(1, 5.0f); // a stall: game time moves a capped third of a second
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5 + 1.0 / 3.0, 1e-5);
    EXPECT_NEAR(Time::RealTimeSinceStart(), 6.0, 1e-5);
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::TimeScale(), 0) << "a negative scale would run time backwards";
}

TEST_F(FrameLoopTest, PointerEventsApplyOneTransitionPerFrame) {
    PointerDown(10, 20);
    PointerMove(30, 40);
    PointerUp(30, 40);
    Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{30, 40})) << "moves before the release apply now";
    // The release was held back for this frame, so a tap that begins and ends between two frames
    // still counts as held for one.
    Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    Step();
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointerDown());
}

TEST(EventTest, RemovesOneHandlerAndToleratesChangesDuringInvoke) {
    Event<int> event;
    std::vector<std::string> calls;
    // Captured by reference and assigned before Invoke, so the first handler removes a valid id.
    EventHandlerId second;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second); // removed mid-invoke: not called any more
        // A handler added during Invoke waits for a later one, which is why "added" is absent from
        // the expected calls.
        event.Add([&](int) { calls.push_back("added"); });
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    EXPECT_TRUE(event.HasSubscribers());
    event.Clear();
    EXPECT_FALSE(event.HasSubscribers());
}

} // namespace
} // namespace clawline
