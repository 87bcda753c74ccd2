/*
 * Checks the values, timing, callbacks and lifetime of tweens. The tests build a tween on a scene
 * node, on a getter and setter, or on a bare callback, chain settings onto it, then step the
 * engine in fixed frames and read back what was written. Stepping moves a tween forward, while a
 * kill takes effect at once. Many checks fall on exact quarter or half seconds, so they depend on
 * the frame length chosen in the fixture.
 */
#include "platform/alloc/AllocCounter.h"
#include "platform/time/Tween.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace clawline {
namespace {

class TweenTest : public test::EngineFixture {
protected:
    SceneNode& node = GetScene().CreateNode("Tweened");
    // 0.05 s frames land exactly on the quarter seconds.
    void Seconds(float s) { Step(static_cast<int>(std::nearbyint(s / 0.05f)), 0.05f); }
};

TEST_F(TweenTest, YoyoDirectionalFractionFollowsEachLeg) {
    Tween t =
        Tween::Value(0, 1, 1.0f, [](float) {}).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    struct Case {
        float At;
        float Fraction;
    };
    float elapsed = 0;
    for (Case c : {Case{0.25f, 0.25f}, Case{0.75f, 0.75f}, Case{1.25f, 0.75f}, Case{1.75f, 0.25f},
                   Case{2.25f, 0.25f}}) {
        // Case times are absolute, so only the difference is run: 0.75 s to 1.25 s is 10 frames.
        // At 1.25 s the second leg is a quarter of the way back, which reads as 0.75, not 0.25.
        Seconds(c.At - elapsed);
        elapsed = c.At;
        EXPECT_NEAR(t.ElapsedDirectionalPercentage(), c.Fraction, 1e-4) << "at " << c.At << " s";
    }
    EXPECT_TRUE(t.IsActive()) << "endless loops never complete";
}

TEST_F(TweenTest, DelayEaseAndCompletion) {
    int completed = 0;
    Tween t = Tween::LocalMove(node, Vec3{10, 0, 0}, 1.0f)
                  .SetDelay(0.5f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completed; });
    Seconds(0.5f);
    EXPECT_NEAR(node.LocalPosition().x, 0, 1e-4) << "still in its delay";
    // Half a second past the delay is half of the 1 s move, so x is 5; if the delay counted
    // towards the duration, x would already be 10.
    Seconds(0.5f);
    EXPECT_NEAR(node.LocalPosition().x, 5, 1e-4);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Steps beyond the end to show that a finished tween does not report completion again.
    Seconds(0.5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // No ease is set, so halfway gives 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give
    // 0.5.
    Tween::LocalMove(node, Vec3{1, 0, 0}, 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(node.LocalPosition().x, 0.75f, 1e-4);
}

TEST_F(TweenTest, RealTimeTweensRunWhilePaused) {
    Tween::LocalMove(node, Vec3{1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    SceneNode& other = GetScene().CreateNode("Real");
    Tween::LocalMove(other, Vec3{1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetRealTime();
    // Holds the first tween at its start, while the second follows unscaled time and gets halfway
    // in 0.5 s.
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 0);
    EXPECT_NEAR(other.LocalPosition().x, 0.5f, 1e-4);
}

TEST_F(TweenTest, KillAllStopsEveryTweenWithoutCompletion) {
    int completed = 0;
    Tween a = Tween::LocalMove(node, Vec3{1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tween b = Tween::Scale(node, 2.0f, 1.0f).OnComplete([&] { ++completed; });
    Seconds(0.25f);
    // Taken partway through the move, so the later comparison rules out moving on, jumping to the
    // end and snapping back.
    Vec3 frozen = node.LocalPosition();
    Tween::KillAll();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    Seconds(1.0f);
    EXPECT_EQ(node.LocalPosition(), frozen);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween t = Tween::LocalMove(node, Vec3{4, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Seconds(0.25f);
    // No step follows, so both the end value and the completion callback have to happen inside
    // this call.
    t.Kill(true);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    int updates = 0, completed = 0;
    Tween t =
        Tween::LocalMove(node, Vec3{1, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
            ++completed;
        });
    Seconds(0.1f);
    int before = updates;
    // The node goes at the end of the next frame, not here, which is why one more update is
    // allowed below.
    GetScene().Destroy(node);
    Seconds(2.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_LE(updates, before + 1) << "at most the frame it was destroyed in";
}

// SetTarget used to replace the object a tween writes to, so the tween outlived it and wrote
// to freed memory on its next update.
TEST_F(TweenTest, AnAddedTargetNeverOutlivesTheTweenedObject) {
    struct Case {
        const char* Name;
        std::function<Tween(SceneNode&)> Make;
    };
    const Case cases[] = {
        {"Move",
         [](SceneNode& n) {
             return Tween::Move(n, Vec3{1, 0, 0}, 1.0f);
         }},
        {"LocalRotate",
         [](SceneNode& n) {
             return Tween::LocalRotate(n, Vec3{0, 90, 0}, 1.0f);
         }},
        {"ShakePosition", [](SceneNode& n) { return Tween::ShakePosition(n, 1.0f, 0.5f); }},
        {"Value on an object",
         [](SceneNode& n) {
             // The callback is handed the node instead of capturing it, so the tween can hold back
             // the call once the node is gone.
             return Tween::Value(n, 0.0f, 1.0f, 1.0f, [](SceneNode& held, float v) {
                 held.SetLocalScale({v, v, v});
             });
         }},
    };
    SceneNode& keeper = GetScene().CreateNode("Keeper");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (bool killWithComplete : {false, true}) {
            SceneNode& tweened = GetScene().CreateNode(c.Name);
            int completed = 0;
            // The keeper lives through the whole test. A tween that checked only its added target
            // would therefore believe it could still write to the destroyed node.
            Tween t = c.Make(tweened).SetTarget(keeper.Id()).OnComplete([&] { ++completed; });
            Seconds(0.1f);
            GetScene().Destroy(tweened);
            // One frame carries out the deferred destruction, so a kill with completion meets a
            // node that is already gone. It must then neither write the end value nor report
            // completion.
            Seconds(0.05f);
            if (killWithComplete) t.Kill(true);
            Seconds(2.0f);
            EXPECT_FALSE(t.IsActive());
            EXPECT_EQ(completed, 0) << (killWithComplete ? "killed with complete" : "ran out");
        }
    }
}

TEST_F(TweenTest, KillTargetFindsATweenByItsOwnerOrItsAddedTarget) {
    SceneNode& keeper = GetScene().CreateNode("Keeper");
    // This tween and the next both write to the node and have the keeper as added target, so
    // either id can find them.
    Tween byOwner = Tween::LocalMove(node, Vec3{1, 0, 0}, 1.0f).SetTarget(keeper.Id());
    Tween byTarget = Tween::Scale(node, 2.0f, 1.0f).SetTarget(keeper.Id());
    Tween untied = Tween::Value(0, 1, 1.0f, [](float) {});
    EXPECT_EQ(Tween::KillTarget(node.Id()), 2);
    EXPECT_FALSE(byOwner.IsActive());
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_TRUE(untied.IsActive());

    // The two earlier tweens were tied to the keeper as well, so a count of 1 below also shows
    // that killed tweens are not counted again.
    Tween again = Tween::Scale(node, 2.0f, 1.0f).SetTarget(keeper.Id());
    EXPECT_EQ(Tween::KillTarget(keeper.Id()), 1);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(Tween::KillTarget(ObjectId{}), 1) << "an empty id finds only the untied tween";
}

TEST_F(TweenTest, EulerRotationShortestOrFullTurn) {
    node.SetLocalEulerAngles({0, 350, 0});
    // The short way from 350 to 10 is 20 degrees forward, so halfway is 360, read as 0.
    // Interpolating the raw numbers would pass through 180.
    Tween::LocalRotate(node, Vec3{0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(node.LocalEulerAngles().y, 0, 1e-3) << "shortest way passes through 0";

    SceneNode& spinner = GetScene().CreateNode("Spinner");
    // By the shortest way 360 equals 0 and nothing would turn; this mode keeps the whole angle, so
    // halfway is 180.
    Tween::LocalRotate(spinner, Vec3{0, 360, 0}, 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(spinner.LocalEulerAngles().y, 180, 1e-3) << "a full turn, not no turn";
}

TEST_F(TweenTest, IntegerTweenRoundsAlongTheWay) {
    int value = 4;
    std::vector<int> seen;
    // The getter supplies the start value, 4, and the empty id ties the tween to no object. After
    // the first frame the exact value is 3.96, which has to arrive as 4; cutting off the fraction
    // would give 3 and the list would lack its first entry.
    Tween::Int(
        ObjectId{}, [&] { return value; }, [&](int v) { value = v; }, 0, 5.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            // Records only changes, so 100 frames leave five entries.
            if (seen.empty() || seen.back() != value) seen.push_back(value);
        });
    Seconds(5.0f);
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(TweenTest, IntegerTweenReachesTheEndsOfTheIntRangeExactly) {
    struct Span {
        int From, To;
    };
    // These spans break careless arithmetic. A float cannot hold 2147483600 and rounds it to
    // 2147483648, above the int range; the second span's length does not fit an int; the third
    // runs downwards from the maximum. The minimum is written as a subtraction because 2147483648
    // is not an int literal.
    for (Span span :
         {Span{2147483600, 2147483647}, Span{-2147483647 - 1, 2147483647}, Span{2147483647, 0}}) {
        int value = span.From;
        bool inside = true;
        Tween::Int(
            ObjectId{}, [&] { return value; }, [&](int v) { value = v; }, span.To, 1.0f)
            .SetEase(Ease::Linear)
            .OnUpdate([&] {
                // Checked on every update, since a wrapped or overshooting value in the middle
                // could still be followed by a correct end.
                if (value < std::min(span.From, span.To) || value > std::max(span.From, span.To))
                    inside = false;
            });
        // Runs past the 1 s duration, so the tween ends before the loop variables its callbacks
        // refer to go out of scope.
        Seconds(1.5f);
        EXPECT_EQ(value, span.To) << span.From;
        EXPECT_TRUE(inside) << span.From;
    }
}

TEST_F(TweenTest, ShakeReturnsExactlyToItsStart) {
    node.SetLocalPosition({1, 2, 3});
    bool moved = false;
    Tween::ShakePosition(node, 0.3f, 0.5f).OnUpdate([&] {
        // Without this flag a shake that did nothing would pass, as the node would still be at its
        // start.
        if (node.LocalPosition() != Vec3{1, 2, 3}) moved = true;
    });
    Seconds(0.5f);
    EXPECT_TRUE(moved);
    // Compared exactly: leftovers from summed offsets would fail here, however small.
    EXPECT_EQ(node.LocalPosition(), (Vec3{1, 2, 3}));
}

// Every shot and every exit flight makes tweens: once the pool has records, making, running
// and ending them must not reach for the heap, whatever kind of tween and callback.
TEST_F(TweenTest, TweensMadeDuringPlayAllocateNothing) {
    SceneNode& other = GetScene().CreateNode("Other");
    int completed = 0;
    float seen = 0;
    auto round = [&] {
        Tween::LocalMove(node, Vec3{1, 2, 3}, 0.2f);
        Tween::LocalRotate(node, Vec3{0, 90, 0}, 0.2f);
        Tween::RotateTo(other, Quat::AngleAxis(30, Vec3::Up()), 0.2f);
        Tween::Scale(other, 2.0f, 0.2f).SetLoops(2, LoopType::Yoyo);
        Tween::ShakePosition(other, 0.2f, 0.5f);
        Tween::Value(node, 0.0f, 1.0f, 0.2f, [&seen](SceneNode&, float v) { seen = v; });
        // The callbacks below hold copies of these refs, so they carry more than one pointer and
        // still must not need the heap. The completion adds 1 only while both nodes are alive.
        Ref<SceneNode> a(node), b(other);
        Tween::Float(
            node.Id(), [&seen] { return seen; }, [&seen](float v) { seen = v; }, 2.0f, 0.2f)
            .OnUpdate([&seen, a] { seen += a.Get() ? 0.0f : 1.0f; })
            .OnComplete([&completed, a, b] { completed += a.Get() && b.Get(); });
        // Ten frames make 0.5 s, longer than the slowest tween, the yoyo with two legs of 0.2 s,
        // so each round ends with its records free for the next.
        Step(10, 0.05f);
    };
    // Fills the pool before counting starts; the three rounds after it have to manage with those
    // records.
    round();
    ThreadAllocSpan span;
    for (int i = 0; i < 3; ++i)
        round();
    EXPECT_EQ(span.Elapsed(), 0u);
    // One completion from each of the four rounds, the first included.
    EXPECT_EQ(completed, 4);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

} // namespace
} // namespace clawline
