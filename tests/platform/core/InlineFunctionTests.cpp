/*
 * Checks with a shared_ptr's use count that InlineFunction holds its capture exactly once through
 * moves, a self-move and a reset, and with a per-thread allocation count that building, moving and
 * calling one takes nothing from the heap.
 */
#include "platform/alloc/AllocCounter.h"
#include "platform/core/InlineFunction.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace clawline {
namespace {

using Fn = InlineFunction<int(int), 48>;

TEST(InlineFunction, OwnsItsCaptureOnceThroughMovesResetsAndTheEnd) {
    auto held = std::make_shared<int>(5);
    {
        Fn f = [held](int x) { return *held + x; };
        // Two owners: held and the copy inside the callable. A move that copied the capture and
        // left the old one alive would make it three.
        EXPECT_EQ(held.use_count(), 2);
        Fn g = std::move(f);
        EXPECT_FALSE(f);
        ASSERT_TRUE(g);
        EXPECT_EQ(held.use_count(), 2) << "a move hands the capture over";
        EXPECT_EQ(g(2), 7);
        Fn h;
        h = std::move(g);
        Fn& alias = h;
        h = std::move(alias);
        ASSERT_TRUE(h) << "moving onto itself keeps the callable";
        EXPECT_EQ(h(1), 6);
        h = nullptr;
        EXPECT_EQ(held.use_count(), 1) << "emptying destroys the capture";
        h = [held](int x) { return x * *held; };
        EXPECT_EQ(h(3), 15);
    }
    EXPECT_EQ(held.use_count(), 1) << "the end destroys the capture, once";
}

TEST(InlineFunction, KeepsAMutableCapturesStateAndNeverUsesTheHeap) {
    // Opened before the first callable is built, so construction, calls and the move all count
    // towards the zero at the end.
    ThreadAllocSpan span;
    InlineFunction<int(), 48> counter = [n = 0]() mutable { return ++n; };
    counter();
    counter();
    EXPECT_EQ(counter(), 3);
    // Forty bytes of capture: past what std::function keeps without the heap.
    std::array<double, 5> values{1, 2, 3, 4, 5};
    InlineFunction<double(), 48> sum = [values] { return values[0] + values[4]; };
    InlineFunction<double(), 48> moved = std::move(sum);
    EXPECT_EQ(moved(), 6.0);
    EXPECT_EQ(span.Elapsed(), 0u);
}

} // namespace
} // namespace clawline
