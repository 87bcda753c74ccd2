/*
 * Lets the graphics tests compare Vec3 values by distance, with failures that print both vectors.
 */
#pragma once

#include "platform/core/Vec3.h"

#include <gtest/gtest.h>
#include <ostream>

namespace clawline {

// Must stay in Vec3's namespace, where GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(Vec3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace test {

inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol) {
    if (Vec3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                         << tol << " of " << ::testing::PrintToString(expected);
}

} // namespace test
} // namespace clawline
