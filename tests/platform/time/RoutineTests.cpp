/*
 * Checks when coroutines started on a component resume, what stops them and where their memory
 * comes from. The tests write routines as lambdas, start them on a component and step the engine
 * frame by frame; the routines add to a list of marks or a counter, which is compared with what
 * should have run by then. The lambdas are kept in variables because a coroutine reads its
 * captures through the lambda object, which therefore has to outlive the last resume.
 */
#include "platform/alloc/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/time/TimedRoutine.h"
#include "platform/time/Wait.h"
#include "support/EngineFixture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline {
namespace {

class Host final : public Component {};

class RoutineTest : public test::EngineFixture {
protected:
    // Member initializers run after the base constructor and before SetUp, so the scene has to
    // exist as soon as the base is constructed.
    Host& host = GetScene().CreateNode("Host").AddComponent<Host>();
    std::vector<std::string> marks;

    void Mark(std::string what) { marks.push_back(std::move(what)); }
};

TEST_F(RoutineTest, GameWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    auto game = [this]() -> TimedRoutine {
        co_await Wait::Seconds(0.5f);
        Mark("game");
    };
    auto real = [this]() -> TimedRoutine {
        co_await Wait::RealSeconds(0.5f);
        Mark("real");
    };
    host.StartRoutine(game());
    host.StartRoutine(real());
    // Game time now gains nothing per frame, while real time passes the 0.5 s wait halfway through
    // the 60 frames.
    Time::SetTimeScale(0);
    Step(60); // a whole real second
    EXPECT_EQ(marks, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    // The frozen second earned the game wait nothing, so it still needs all 30 frames of 1/60 s.
    Step(29);
    EXPECT_EQ(marks.size(), 1u) << "0.483 s of game time is not yet 0.5";
    Step(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, RunsToFirstWaitAtStartAndResumesOnTheRightFrames) {
    auto routine = [this]() -> TimedRoutine {
        Mark("start");
        co_await Wait::NextFrame();
        Mark("next:" + std::to_string(Time::FrameCount()));
        co_await Wait::Seconds(0.1f);
        Mark("0.1s:" + std::to_string(Time::FrameCount()));
    };
    Step(); // frame 1
    host.StartRoutine(routine());
    EXPECT_EQ(marks, (std::vector<std::string>{"start"}));
    // Runs frames 2 to 8: the one-frame wait ends in frame 2, and the 0.1 s wait begun there ends
    // six frames later.
    Step(7);
    EXPECT_EQ(marks, (std::vector<std::string>{"start", "next:2", "0.1s:8"}))
        << "six 1/60 s frames make 0.1 s despite float sums";
}

TEST_F(RoutineTest, EndOfFrameResumesInTheFrameItWasAskedIn) {
    class Starter final : public Component {
    public:
        std::function<TimedRoutine()> Make;

    protected:
        void OnFrame() override {
            // The wait is requested while frame 2 is already in progress and has to be served
            // before that frame closes, giving end:2 and not end:3.
            if (Time::FrameCount() == 2) StartRoutine(Make());
        }
    };
    auto& starter = GetScene().CreateNode("Starter").AddComponent<Starter>();
    starter.Make = [this]() -> TimedRoutine {
        co_await Wait::EndOfFrame();
        Mark("end:" + std::to_string(Time::FrameCount()));
    };
    Step(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"end:2"}));
}

TEST_F(RoutineTest, AwaitsChildRoutinesAndConditions) {
    bool open = false;
    auto child = [this]() -> TimedRoutine {
        Mark("child");
        co_await Wait::NextFrame();
        Mark("child done");
    };
    auto instant = [this]() -> TimedRoutine {
        Mark("instant");
        co_return;
    };
    auto parent = [&, this]() -> TimedRoutine {
        co_await child();
        Mark("after child");
        co_await instant();
        Mark("after instant");
        co_await Wait::Until([&] { return open; });
        Mark("open");
    };
    host.StartRoutine(parent());
    EXPECT_EQ(marks, (std::vector<std::string>{"child"}));
    // One step carries the parent a long way: the child's wait ends, the parent resumes in the
    // same frame, and a child without any wait hands control straight back, leaving the parent at
    // the condition.
    Step();
    EXPECT_EQ(marks, (std::vector<std::string>{"child", "child done", "after child", "instant",
                                               "after instant"}));
    Step(3);
    EXPECT_EQ(marks.size(), 5u);
    open = true;
    Step();
    EXPECT_EQ(marks.back(), "open");
}

TEST_F(RoutineTest, StopsWhenOwnerIsDisabledOrDestroyedAndByHandle) {
    // The name is taken by value so that each coroutine frame owns a copy; a reference to the
    // caller's temporary string would dangle after the first wait.
    auto forever = [this](std::string name) -> TimedRoutine {
        for (;;) {
            co_await Wait::NextFrame();
            Mark(name);
        }
    };
    RoutineHandle a = host.StartRoutine(forever("a"));
    RoutineHandle b = host.StartRoutine(forever("b"));
    Step();
    EXPECT_EQ(marks.size(), 2u);
    host.StopRoutine(b);
    EXPECT_FALSE(b.IsRunning());
    Step();
    EXPECT_EQ(marks.back(), "a");
    // Disabling ends the routine for good instead of pausing it, and the handle shows this at
    // once, without a step.
    host.SetEnabled(false);
    EXPECT_FALSE(a.IsRunning());
    marks.clear();
    Step(3);
    EXPECT_TRUE(marks.empty());

    host.SetEnabled(true);
    RoutineHandle c = host.StartRoutine(forever("c"));
    GetScene().Destroy(host.Node());
    EXPECT_TRUE(c.IsRunning()) << "destruction waits for the end of the frame";
    Step();
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, StartOnInactiveComponentIsRefused) {
    host.SetEnabled(false);
    auto routine = [this]() -> TimedRoutine {
        Mark("ran");
        co_return;
    };
    // Calling the lambda only creates a suspended coroutine. With the owner disabled, not even the
    // part before a first wait runs, so no mark appears.
    RoutineHandle h = host.StartRoutine(routine());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "Routine not started"), 1);
}

TEST_F(RoutineTest, SafeWhenARoutineStopsOrDestroysItsOwnerFromInside) {
    auto selfStopping = [this]() -> TimedRoutine {
        co_await Wait::NextFrame();
        // Code already on the stack cannot be cut off, so the routine runs on to its next co_await
        // and is simply not resumed from there.
        host.StopAllRoutines();
        Mark("ran on to its next wait");
        co_await Wait::NextFrame();
        Mark("never");
    };
    auto selfDestroying = [this]() -> TimedRoutine {
        co_await Wait::NextFrame();
        // The host lives until the end of the frame, which keeps the SetEnabled call after this
        // valid.
        GetScene().Destroy(host.Node());
        host.SetEnabled(false); // stops this very routine while it runs
        Mark("destroying");
        co_await Wait::NextFrame();
        Mark("never");
    };
    host.StartRoutine(selfStopping());
    Step(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"ran on to its next wait"}));
    marks.clear();
    host.StartRoutine(selfDestroying());
    Step(3);
    EXPECT_EQ(marks, (std::vector<std::string>{"destroying"}));
    EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    auto child = [this]() -> TimedRoutine {
        for (;;) {
            co_await Wait::NextFrame();
            Mark("child");
        }
    };
    auto parent = [&]() -> TimedRoutine { co_await child(); };
    RoutineHandle h = host.StartRoutine(parent());
    Step();
    // An awaited child counts as a running routine of its own. Stopping the parent has to bring
    // the count to zero, or the child would go on marking with nothing waiting for it.
    EXPECT_EQ(GetEngine().Routines().RunningCount(), 2u);
    host.StopRoutine(h);
    EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
    marks.clear();
    Step(2);
    EXPECT_TRUE(marks.empty());
}

// Enemies attack and exits wait during play: once a routine of each size has been made,
// starting and ending more takes their frames back from the pool, not from the heap.
TEST_F(RoutineTest, RoutinesStartedDuringPlayReuseTheirFrames) {
    int ends = 0;
    auto small = [&ends]() -> TimedRoutine {
        co_await Wait::NextFrame();
        ++ends;
    };
    auto large = [&ends]() -> TimedRoutine {
        // Used on both sides of the wait, the array has to live in the coroutine frame; its 1200
        // bytes give this routine a much larger frame than the small one.
        std::array<float, 300> scratch{};
        scratch[7] = 1;
        co_await Wait::Seconds(0.05f);
        ends += static_cast<int>(scratch[7]);
    };
    auto round = [&] {
        for (int i = 0; i < 8; ++i) {
            host.StartRoutine(small());
            host.StartRoutine(large());
        }
        // Five frames outlast both waits, one frame and 0.05 s (three frames), so all the memory
        // is handed back before the next round.
        Step(5);
    };
    // This round comes before the span opens, so the cost of filling the pool is not counted.
    round();
    ThreadAllocSpan span;
    for (int i = 0; i < 4; ++i)
        round();
    EXPECT_EQ(span.Elapsed(), 0u);
    // Five rounds of 16 routines, each adding 1.
    EXPECT_EQ(ends, 80);
}

} // namespace
} // namespace clawline
