/*
 * Pins the conventions and edge cases of the math types: vectors, quaternions, angle helpers and
 * colours. Axes are left-handed, angles are in degrees, and Euler angles turn about z, then x,
 * then y. Tables of named cases feed the parameterised suites, while plain tests cover single
 * operations. Near and IsUnit give tolerant checks with readable failures, and exact equality is
 * kept for results that must come back untouched, such as a clamped end or a zero vector.
 */
#include "platform/core/ColorRGBA.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace clawline {

// gtest finds these by argument lookup for its failure messages; static keeps them out of the way
// of any other suite's printers.
static void PrintTo(Vec3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
static void PrintTo(Quat q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

constexpr float TOL = 1e-4f;
// Sines and cosines of the angles used in the tables. S30 and C30 also serve as the cosine and
// sine of 60, and S45 is both for 45.
const float S30 = 0.5f;
const float C30 = std::sqrt(3.0f) / 2.0f;
const float S45 = std::sqrt(0.5f);
const float S5 = std::sin(5.0f * Mathf::DEG2RAD);
const float C5 = std::cos(5.0f * Mathf::DEG2RAD);

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol = TOL) {
    // Measures straight-line distance, not each component. A NaN distance fails the comparison, so
    // a broken vector is reported and not passed.
    if (Vec3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                         << tol << " of " << ::testing::PrintToString(expected);
}

::testing::AssertionResult IsUnit(Quat q) {
    // The dot product of a quaternion with itself is its squared length.
    float len = std::sqrt(Quat::Dot(q, q));
    if (std::abs(len - 1.0f) <= TOL) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(q) << " has length " << len;
}

// Euler angles: the encode order, the sign of each axis and the 0..360 read-back.

struct EulerCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits or underscores.
    std::string name;
    Vec3 euler;
    // The angles expected back, which may differ from those put in: a pitch of -90 returns as 270.
    Vec3 readBack;
    Vec3 forward; // image of (0,0,1)
    Vec3 right;   // image of (1,0,0)
    Vec3 up;      // image of (0,1,0)
};

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, RotatesAxesAndReadsBackInZeroTo360) {
    const EulerCase& c = GetParam();
    Quat q = Quat::Euler(c.euler);

    EXPECT_TRUE(IsUnit(q));
    // The vector and three-float forms must agree to the bit.
    EXPECT_EQ(q, Quat::Euler(c.euler.x, c.euler.y, c.euler.z));
    EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward));
    EXPECT_TRUE(Near(q.Forward(), c.forward));
    EXPECT_TRUE(Near(q.Right(), c.right));
    EXPECT_TRUE(Near(q.Up(), c.up));

    Vec3 back = q.EulerAngles();
    // The range excludes 360 itself, so a full turn has to read as 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f) << "component " << i;
        EXPECT_LT(back[i], 360.0f) << "component " << i;
    }
    // In degrees, hence the looser tolerance. The comparison doesn't wrap: 359.999 where 0 is
    // expected would fail.
    EXPECT_TRUE(Near(back, c.readBack, 1e-3f));
    // Whatever the read-back chose, it must name the same rotation.
    EXPECT_TRUE(ApproxEqual(Quat::Euler(back), q, 1e-4f));
}

// Positive pitch tips forward down, positive yaw turns it right, and positive roll lifts right
// towards up. In Combined, the roll leaves forward at (0, 0, 1), the pitch of 30 takes it to (0,
// -S30, C30), and the yaw of 45 splits C30 evenly between x and z.
INSTANTIATE_TEST_SUITE_P(
    Math, EulerTable,
    ::testing::Values(
        EulerCase{"Zero", {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        EulerCase{"PitchDownTipsNose", {90, 0, 0}, {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        EulerCase{"PitchUpReadsAs270", {-90, 0, 0}, {270, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        EulerCase{"NegativePitchWraps",
                  {-45, 0, 0},
                  {315, 0, 0},
                  {0, S45, S45},
                  {1, 0, 0},
                  {0, S45, -S45}},
        EulerCase{
            "PitchPastFullTurn", {365, 0, 0}, {5, 0, 0}, {0, -S5, C5}, {1, 0, 0}, {0, C5, S5}},
        EulerCase{
            "YawTurnsForwardToRight", {0, 90, 0}, {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        EulerCase{"NegativeYawWraps", {0, -90, 0}, {0, 270, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        EulerCase{
            "YawBelowMinus360", {0, -330, 0}, {0, 30, 0}, {S30, 0, C30}, {C30, 0, -S30}, {0, 1, 0}},
        EulerCase{"FullYawTurnReadsZero", {0, 360, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        EulerCase{"RollTurnsRightToUp", {0, 0, 90}, {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        EulerCase{"RollPast360", {0, 0, 450}, {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // x is applied before y: pitched down first, the yaw no longer moves forward.
        EulerCase{"PitchThenYaw", {90, 90, 0}, {90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
        // Straight down, roll and yaw are the same turn: it comes back as yaw -30.
        EulerCase{"GimbalFoldsRollIntoYaw",
                  {90, 0, 30},
                  {90, 330, 0},
                  {0, -1, 0},
                  {C30, 0, S30},
                  {-S30, 0, C30}},
        // Rz(60) then Rx(30) then Ry(45), worked axis by axis.
        EulerCase{"Combined",
                  {30, 45, 60},
                  {30, 45, 60},
                  {C30 * S45, -S30, C30* S45},
                  {(S30 + C30 * S30) * S45, C30* C30, (C30 * S30 - S30) * S45},
                  {(S30 * S30 - C30) * S45, S30* C30, (C30 + S30 * S30) * S45}},
        EulerCase{"CombinedNegative",
                  {-30, -45, -60},
                  {330, 315, 300},
                  {-C30 * S45, S30, C30* S45},
                  {(S30 - C30 * S30) * S45, -C30* C30, (S30 + C30 * S30) * S45},
                  {(C30 + S30 * S30) * S45, S30* C30, (C30 - S30 * S30) * S45}}),
    [](const auto& info) { return info.param.name; });

TEST(Quat, EulerReadBackNamesTheSameRotationEverywhere) {
    // The pitches crowd the poles, where the read-back switches to folding roll into yaw.
    for (float x : {-90.0f, -89.999f, -89.9f, -30.0f, 0.0f, 0.001f, 45.0f, 89.9f, 89.99f, 89.999f,
                    90.0f, 91.0f, 180.0f, 359.999f}) {
        // Steps of 45 are exact in float, so both ends are reached: 17 values each for yaw and
        // roll.
        for (float y = -360.0f; y <= 360.0f; y += 45.0f) {
            for (float z = -360.0f; z <= 360.0f; z += 45.0f) {
                Quat q = Quat::Euler(x, y, z);
                Vec3 back = q.EulerAngles();
                // Compares rotations, not angles, because different triples can name one rotation:
                // a pitch of 180 is the same as yaw 180 with roll 180.
                ASSERT_LE(Quat::Angle(q, Quat::Euler(back)), 0.01f)
                    << x << " " << y << " " << z << " read back as "
                    << ::testing::PrintToString(back);
                // Pitch is the one axis confined to a half turn.
                ASSERT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back.x;
            }
        }
    }
}

// A camera or aim pitch is stored as a read-back in 0..360 and limited as a signed angle.
struct PitchLimitCase {
    float eulerX;
    // Limits are signed degrees, with negative meaning up, unlike the 0..360 read-back.
    float lo;
    float hi;
    float expected;
};

class PitchLimitTable : public ::testing::TestWithParam<PitchLimitCase> {};

TEST_P(PitchLimitTable, SignedReadBackClampsIntoLimits) {
    const PitchLimitCase& c = GetParam();
    float read = Quat::Euler(c.eulerX, 0.0f, 0.0f).EulerAngles().x;
    // DeltaAngle from 0 turns the read-back into a signed angle before the clamp. An input of 300
    // becomes -60 and stays within -65..65; clamping the raw 300 would give 65, the opposite
    // limit.
    float limited = Mathf::Clamp(Mathf::DeltaAngle(0.0f, read), c.lo, c.hi);
    EXPECT_NEAR(limited, c.expected, 1e-3f) << "read back as " << read;
}

INSTANTIATE_TEST_SUITE_P(
    Math, PitchLimitTable,
    ::testing::Values(PitchLimitCase{300, -65, 65, -60}, // 300 is 60 up
                      PitchLimitCase{280, -65, 65, -65}, PitchLimitCase{-80, -65, 65, -65},
                      PitchLimitCase{70, -65, 65, 65}, PitchLimitCase{10, -65, 65, 10},
                      PitchLimitCase{50, -45, 45, 45}, PitchLimitCase{-50, -45, 45, -45},
                      PitchLimitCase{320, -45, 45, -40}, PitchLimitCase{0, -45, 45, 0}),
    [](const auto& info) {
        // Test names can't hold a minus sign or a decimal point, so the sign is spelled out and
        // the fraction dropped.
        auto number = [](float v) {
            return (v < 0 ? "Minus" : "") + std::to_string(static_cast<int>(std::abs(v)));
        };
        const PitchLimitCase& c = info.param;
        // The lower limit is left out of the name, so two cases differing only there would
        // collide.
        return "Pitch" + number(c.eulerX) + "Within" + number(c.hi) + "Gives" + number(c.expected);
    });

TEST(Mathf, AnglesWrapTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // Exactly half a turn stays positive; just past it the sign flips, so 190 gives -170.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    // The raw difference is 765, and two whole turns come off it.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720, 45), 45);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 190), -170);

    // The result isn't wrapped: 350 plus half of the 20 degree gap is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 3.0f), 370); // t is clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // A step larger than the gap lands on the target as it was passed in, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);

    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
    // Negative input wraps upwards, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    // The full cycle is 6 long, so -1 falls at 5, one unit from the end of the way back down.
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 3), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(6, 3), 0);
}

TEST(Mathf, InterpolationClampsAndNeverOvershoots) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0); // no division by zero
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
    // The step size is a positive amount in either direction, and 5 is cut short at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -1, 5), -1);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 10 * 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.25f), 1);

    // Zero of either sign counts as positive, so the result is never 0 in these cases.
    EXPECT_EQ(Mathf::Sign(0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // Needs an absolute allowance, since one purely relative to the values would shrink to almost
    // nothing beside zero.
    EXPECT_TRUE(Mathf::Approximately(0, 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.0001f));
}

// Only exact halves go to the even neighbour: 2.5 gives 2, while 2.5001 gives 3. std::round would
// send 0.5 to 1 and 2.5 to 3.
TEST(Mathf, RoundingSendsHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0},
                   Case{-1.5f, -2}, Case{-2.5f, -2}, Case{2.4999f, 2}, Case{2.5001f, 3}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // A result of -0.0 for -0.5 would still pass, because it compares equal to 0.
        EXPECT_EQ(Mathf::RoundHalfEven(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(Vec3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
    // Swapping the operands reverses the result.
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Right()), Vec3::Back());
    EXPECT_EQ(Vec3::Cross(Vec3{2, 3, 4}, Vec3{4, 6, 8}), Vec3::Zero()); // parallel
    // 4 - 10 + 18.
    EXPECT_FLOAT_EQ(Vec3::Dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12);
    EXPECT_FLOAT_EQ(Vec3::Dot(Vec3::Right(), Vec3::Forward()), 0);
}

TEST(Vec3, LengthsAndDirectionsSurviveDegenerateInput) {
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    // Too short to have a usable direction, so it yields zero, while the length of 1e-3 further
    // down must still normalise. The cutoff has to lie between them.
    EXPECT_EQ((Vec3{1e-9f, 0, 0}).Normalized(), Vec3::Zero());
    EXPECT_EQ((Vec3{1e-30f, -1e-30f, 0}).Normalized(), Vec3::Zero()); // squares underflow
    EXPECT_TRUE(Near(Vec3{3, 0, -4}.Normalized(), Vec3{0.6f, 0, -0.8f}));
    Vec3 v{0, 1e-3f, 0};
    v.Normalize();
    EXPECT_TRUE(Near(v, Vec3::Up()));
    EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
    EXPECT_FLOAT_EQ((Vec2{3, 4}).Normalized().Length(), 1);

    EXPECT_FLOAT_EQ(Vec3::Distance(Vec3{1, 2, 3}, Vec3{1, 2, 3}), 0);
    EXPECT_FLOAT_EQ(Vec3::Distance(Vec3{1, 2, 3}, Vec3{4, 6, 3}), 5);
    EXPECT_FLOAT_EQ(Vec2::Distance(Vec2{-1, -1}, Vec2{2, 3}), 5);

    // A zero vector has no direction; the answer is 0 and not NaN.
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0);
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Up(), Vec3::Down()), 180);
    EXPECT_NEAR(Vec3::Angle(Vec3{1, 1, 0}, Vec3{5, 0, 0}), 45, TOL);
    // The cosine of so small an angle rounds to 1 in float, so a plain acos would return 0. The
    // expected value is about 0.0057 degrees.
    EXPECT_NEAR(Vec3::Angle(Vec3{1, 0, 0}, Vec3{1, 1e-4f, 0}), 1e-4f * Mathf::RAD2DEG, 1e-5f);

    // Already shorter than the limit, so it must come back exactly, with no rescaling.
    EXPECT_EQ(Vec3::ClampMagnitude(Vec3{0, 3, 4}, 10), (Vec3{0, 3, 4}));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude(Vec3{0, 3, 4}, 1), Vec3{0, 0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vec3::MoveTowards(Vec3::Zero(), Vec3{0, 0, 10}, 4), Vec3{0, 0, 4}));
    // A step beyond the target returns the target itself, hence the exact comparison.
    EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero(), Vec3{0, 0, 10}, 40), (Vec3{0, 0, 10}));

    Vec3 slope{1, 1, 0};
    // The axis needn't be unit length: the dot product is 7, the squared length 49, and 7 / 49 * 7
    // gives 1.
    EXPECT_TRUE(Near(Vec3::Project(slope, Vec3{0, 7, 0}), Vec3{0, 1, 0}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(slope, Vec3{0, 7, 0}), Vec3{1, 0, 0}));
    // A zero axis would mean dividing by zero; the projection is zero instead.
    EXPECT_EQ(Vec3::Project(slope, Vec3::Zero()), Vec3::Zero());
}

// The inputs are small binary fractions, so these sums and products are exact and can be compared
// without a tolerance.
TEST(Vec3, ArithmeticAndComponentHelpers) {
    Vec3 a{1, 2, 3};
    Vec3 b{-4, 5, 0.5f};
    EXPECT_EQ(a + b, (Vec3{-3, 7, 3.5f}));
    EXPECT_EQ(a - b, (Vec3{5, -3, 2.5f}));
    EXPECT_EQ(-a, (Vec3{-1, -2, -3}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, (Vec3{0.5f, 1, 1.5f}));
    EXPECT_EQ(Vec3::Scale(a, b), (Vec3{-4, 10, 1.5f}));
    EXPECT_EQ(Vec3::Min(a, b), (Vec3{-4, 2, 0.5f}));
    EXPECT_EQ(Vec3::Max(a, b), (Vec3{1, 5, 3}));
    // A t of 2 is clamped to 1 and must give b exactly.
    EXPECT_EQ(Vec3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vec3::LerpUnclamped(Vec3::Zero(), a, -1), -a);
    EXPECT_NE(a, b);

    // Adding b and removing a leaves b, then times 2 over 4 halves it: (-2, 2.5, 0.25).
    Vec3 c = a;
    c += b;
    c -= a;
    c *= 2;
    c /= 4;
    EXPECT_EQ(c, b * 0.5f);
    // The index gives a writable reference to the component, so z changes too.
    c[2] = 9;
    EXPECT_EQ(c[2], 9);
    EXPECT_EQ(c.z, 9);
    // Narrowing drops z, and widening takes it as a separate argument.
    EXPECT_EQ(ToVec2(a), (Vec2{1, 2}));
    EXPECT_EQ(ToVec3(Vec2{1, 2}, 3), a);

    Vec2 p{1, 2};
    p += Vec2::One();
    p *= 3;
    // (1, 2) plus one is (2, 3), then tripled.
    EXPECT_EQ(p, (Vec2{6, 9}));
    EXPECT_EQ(p[1], 9);
    EXPECT_EQ(Vec2::Lerp(Vec2::Zero(), p, 0.5f), (Vec2{3, 4.5f}));
    EXPECT_FLOAT_EQ(Vec2::Dot(p, Vec2{1, -1}), -3);
}

TEST(Quat, CompositionAppliesTheRightOperandFirst) {
    Quat yaw = Quat::Euler(0, 90, 0);
    Quat pitch = Quat::Euler(90, 0, 0);
    // Pitch first, then yaw: forward points down and yaw leaves it there.
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::Forward(), Vec3::Down()));
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::Forward(), yaw * (pitch * Vec3::Forward())));
    // Yaw first, then pitch about world x, which forward now lies on.
    EXPECT_TRUE(Near((pitch * yaw) * Vec3::Forward(), Vec3::Right()));
    // Yaw takes right to back, and the pitch that sends forward down sends back up.
    EXPECT_TRUE(Near((pitch * yaw) * Vec3::Right(), Vec3::Up()));
    // Euler angles with no roll are the yaw product with pitch on the right, the same order as
    // above.
    EXPECT_TRUE(ApproxEqual(yaw * pitch, Quat::Euler(90, 90, 0)));

    Quat q = Quat::Euler(30, 45, 60);
    EXPECT_TRUE(ApproxEqual(q * q.Inverse(), Quat::Identity()));
    EXPECT_TRUE(Near(q.Inverse() * (q * Vec3{1, 2, 3}), Vec3{1, 2, 3}));
    // The axis is normalised inside, so its length of 5 doesn't affect the turn.
    EXPECT_TRUE(ApproxEqual(Quat::AngleAxis(90, Vec3{0, 5, 0}), yaw));
    // With no axis there is nothing to turn about, so the result is identity.
    EXPECT_EQ(Quat::AngleAxis(90, Vec3::Zero()), Quat::Identity());
    EXPECT_TRUE(ApproxEqual((Quat{0, 0, 0, 2}).Normalized(), Quat::Identity()));
    // A zero quaternion can't be scaled to unit length and falls back to identity.
    EXPECT_EQ((Quat{0, 0, 0, 0}).Normalized(), Quat::Identity());

    // Flipping all four signs names the same rotation. ApproxEqual accepts the pair, while ==
    // compares components and doesn't, so use the former to compare rotations.
    Quat negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(ApproxEqual(q, negated));
    EXPECT_NE(q, negated);
    // One degree of roll is already outside the default tolerance.
    EXPECT_FALSE(ApproxEqual(q, Quat::Euler(30, 45, 61)));
}

struct LookCase {
    std::string name;
    // Needn't be unit length; the test normalises it before comparing.
    Vec3 forward;
    // Only a hint: the part of it along forward is dropped.
    Vec3 up;
};

class LookRotationTable : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTable, FacesForwardWithUpAsNearAsPossible) {
    const LookCase& c = GetParam();
    Quat q = Quat::LookRotation(c.forward, c.up);
    Vec3 f = c.forward.Normalized();

    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(Near(q.Forward(), f));
    // Up must be square to forward even when the hint is not.
    EXPECT_NEAR(Vec3::Dot(q.Up(), f), 0, TOL);
    EXPECT_TRUE(Near(Vec3::Cross(q.Up(), q.Forward()), q.Right())); // not mirrored
    // The best up available is the hint with its forward part removed. For UpBehind, (0, 0, -1)
    // becomes (0, 0.5, -0.5), then (0, S45, -S45). A hint that is zero or parallel to forward
    // leaves nothing, so no particular up is demanded.
    Vec3 wantedUp = Vec3::ProjectOnPlane(c.up, f).Normalized();
    if (wantedUp != Vec3::Zero()) {
        EXPECT_TRUE(Near(q.Up(), wantedUp));
    }
}

INSTANTIATE_TEST_SUITE_P(Math, LookRotationTable,
                         ::testing::Values(LookCase{"Forward", {0, 0, 1}, {0, 1, 0}},
                                           LookCase{"Right", {1, 0, 0}, {0, 1, 0}},
                                           LookCase{"Back", {0, 0, -1}, {0, 1, 0}},
                                           LookCase{"StraightUp", {0, 1, 0}, {0, 1, 0}},
                                           LookCase{"StraightDown", {0, -1, 0}, {0, 1, 0}},
                                           LookCase{"UnnormalisedDiagonal", {3, 3, 0}, {0, 1, 0}},
                                           LookCase{"TiltedUp", {0, 0, 1}, {1, 1, 0}},
                                           LookCase{"UpBehind", {0, 1, 1}, {0, 0, -1}},
                                           LookCase{"ZeroUp", {1, 0, 0}, {0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(Quat, LookRotationMatchesEulerOnTheAxes) {
    // A zero direction gives identity, not NaN.
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    EXPECT_TRUE(ApproxEqual(Quat::LookRotation(Vec3{0, 0, 5}), Quat::Identity()));
    EXPECT_TRUE(ApproxEqual(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(ApproxEqual(Quat::LookRotation(Vec3::Back()), Quat::Euler(0, 180, 0)));
    // Looking ahead with up on the right is a roll of -90, which reads as 270.
    EXPECT_TRUE(
        ApproxEqual(Quat::LookRotation(Vec3::Forward(), Vec3::Right()), Quat::Euler(0, 0, 270)));
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Left()).EulerAngles(), Vec3{0, 270, 0}, 1e-3f));
    // Straight down turns the least from +z: a plain 90 degree pitch.
    EXPECT_TRUE(ApproxEqual(Quat::LookRotation(Vec3::Down()), Quat::Euler(90, 0, 0)));
}

struct AngleCase {
    std::string name;
    Quat a;
    Quat b;
    // The shortest turn between a and b, so it lies within 0..180.
    float degrees;
};

class QuatAngleTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(QuatAngleTable, MeasuresTheShortestTurn) {
    const AngleCase& c = GetParam();
    // The tolerance is well under the 0.01 degrees of the Tiny case, so an angle that rounded down
    // to 0 would be caught.
    EXPECT_NEAR(Quat::Angle(c.a, c.b), c.degrees, 2e-3f);
    EXPECT_NEAR(Quat::Angle(c.b, c.a), c.degrees, 2e-3f);
}

// Euler(0, 90, 0) is (0, S45, 0, S45), so Negated is the same turn with its signs flipped and must
// measure 0. A turn of 270 is 90 the other way.
INSTANTIATE_TEST_SUITE_P(
    Math, QuatAngleTable,
    ::testing::Values(
        AngleCase{"Same", Quat::Euler(30, 45, 60), Quat::Euler(30, 45, 60), 0},
        AngleCase{"Negated", Quat::Euler(0, 90, 0), Quat{0, -S45, 0, -S45}, 0},
        AngleCase{"QuarterYaw", Quat::Identity(), Quat::Euler(0, 90, 0), 90},
        AngleCase{"AcrossZero", Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0), 20},
        AngleCase{"HalfTurn", Quat::Identity(), Quat::Euler(0, 180, 0), 180},
        AngleCase{"ThreeQuarterIsQuarter", Quat::Identity(), Quat::Euler(0, 270, 0), 90},
        // Pitch then un-yaw: cos(half) = cos45 * cos45, so the turn is 120.
        AngleCase{"PitchVersusYaw", Quat::Euler(90, 0, 0), Quat::Euler(0, 90, 0), 120},
        AngleCase{"Tiny", Quat::Identity(), Quat::Euler(0.01f, 0, 0), 0.01f}),
    [](const auto& info) { return info.param.name; });

TEST(Quat, SlerpUnclampedCarriesOnPastTheTarget) {
    Quat from = Quat::Identity();
    Quat to = Quat::Euler(0, 90, 0);

    // Twice a 90 degree yaw is 180, which faces back.
    Quat twice = Quat::SlerpUnclamped(from, to, 2);
    EXPECT_NEAR(Quat::Angle(from, twice), 180, 1e-3f);
    EXPECT_TRUE(Near(twice.Forward(), Vec3::Back()));
    EXPECT_TRUE(Near(twice.Up(), Vec3::Up())); // still the yaw axis

    // A negative t runs the other way: yaw -90, facing left.
    Quat before = Quat::SlerpUnclamped(from, to, -1);
    EXPECT_TRUE(Near(before.Forward(), Vec3::Left()));
    EXPECT_TRUE(ApproxEqual(Quat::SlerpUnclamped(from, to, 0.5f), Quat::Euler(0, 45, 0)));
    // The gap is 30, so three times it from 20 ends at 110.
    EXPECT_TRUE(ApproxEqual(Quat::SlerpUnclamped(Quat::Euler(0, 0, 20), Quat::Euler(0, 0, 50), 3),
                            Quat::Euler(0, 0, 110)));
}

TEST(Quat, SlerpClampsAndTakesTheShortWay) {
    Quat a = Quat::Euler(10, 20, 30);
    Quat b = Quat::Euler(-40, 100, 5);
    // Out-of-range t stops at the nearer end, unlike the unclamped form above.
    EXPECT_TRUE(ApproxEqual(Quat::Slerp(a, b, 2), b));
    EXPECT_TRUE(ApproxEqual(Quat::Slerp(a, b, -1), a));
    EXPECT_TRUE(ApproxEqual(Quat::Slerp(a, b, 0), a));
    EXPECT_TRUE(ApproxEqual(Quat::Slerp(a, b, 1), b));
    // Constant speed: the midpoint is half the angle from each end.
    Quat mid = Quat::Slerp(a, b, 0.5f);
    EXPECT_NEAR(Quat::Angle(a, mid), Quat::Angle(a, b) / 2, 1e-3f);
    EXPECT_NEAR(Quat::Angle(mid, b), Quat::Angle(a, b) / 2, 1e-3f);

    // 10 and 350 are 20 apart through 0, not 340 through 180.
    Quat left = Quat::Euler(0, 10, 0);
    Quat right = Quat::Euler(0, 350, 0);
    EXPECT_TRUE(ApproxEqual(Quat::Slerp(left, right, 0.5f), Quat::Identity()));
    EXPECT_TRUE(ApproxEqual(Quat::Lerp(left, right, 0.5f), Quat::Identity()));
    // The same rotation as b with opposite signs. Blending the raw components would go the long
    // way round, so the sign has to be matched to a first.
    Quat negatedB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(ApproxEqual(Quat::Slerp(a, negatedB, 0.5f), mid));
    EXPECT_TRUE(ApproxEqual(Quat::Lerp(a, b, 7), b));

    // Ends too close for a sine ratio must not produce NaN.
    Quat nearA = Quat::Euler(10, 20, 30.00001f);
    Quat tiny = Quat::Slerp(a, nearA, 0.5f);
    // A NaN length also fails IsUnit, because its comparison is then false.
    EXPECT_TRUE(IsUnit(tiny));
    EXPECT_TRUE(ApproxEqual(tiny, a));
}

TEST(Quat, RotateTowardsStopsAtTheTarget) {
    Quat from = Quat::Identity();
    Quat to = Quat::Euler(0, 90, 0);
    // The step is in degrees, not a fraction: 30 of the 90 gives a yaw of 30.
    Quat step = Quat::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quat::Angle(from, step), 30, 1e-3f);
    EXPECT_TRUE(Near(step.Forward(), Vec3{S30, 0, C30}));
    // A step larger than the gap returns the target exactly, with no rounding from a blend.
    EXPECT_EQ(Quat::RotateTowards(from, to, 500), to);
    // With no gap left, dividing the step by the angle would be a division by zero; the target is
    // returned.
    EXPECT_EQ(Quat::RotateTowards(to, to, 5), to);
}

struct FromToCase {
    std::string name;
    // Neither vector needs unit length, but both need a direction.
    Vec3 from;
    Vec3 to;
    float degrees;
};

class FromToTable : public ::testing::TestWithParam<FromToCase> {};

TEST_P(FromToTable, TakesFromOntoToByTheLeastTurn) {
    const FromToCase& c = GetParam();
    Quat q = Quat::FromToRotation(c.from, c.to);
    EXPECT_TRUE(IsUnit(q));
    // A rotation keeps length, so both sides are normalised before comparing.
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    // Landing on the target isn't enough, since longer turns also do; the angle proves this is the
    // least one.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), c.degrees, 1e-3f);
}

// For opposite vectors the cross product is zero and gives no axis, so any perpendicular one will
// do and only the landing and the 180 degrees are checked. Opposites along x, z and a skew line
// catch a fallback axis that happens to be parallel to the input.
INSTANTIATE_TEST_SUITE_P(Math, FromToTable,
                         ::testing::Values(FromToCase{"Same", {0, 0, 1}, {0, 0, 2}, 0},
                                           FromToCase{"ForwardToRight", {0, 0, 1}, {1, 0, 0}, 90},
                                           FromToCase{"Diagonal", {1, 0, 0}, {5, 5, 0}, 45},
                                           FromToCase{"OppositeX", {1, 0, 0}, {-1, 0, 0}, 180},
                                           FromToCase{"OppositeZ", {0, 0, 3}, {0, 0, -1}, 180},
                                           FromToCase{
                                               "OppositeSkew", {1, 2, 3}, {-1, -2, -3}, 180}),
                         [](const auto& info) { return info.param.name; });

TEST(ColorRGBA, LerpBlendsEveryChannelAndClamps) {
    ColorRGBA from = ColorRGBA::Black();
    // Alpha falls from 1 to 0 while the colours rise from 0 to 1, so a blend that skipped alpha
    // would show.
    ColorRGBA to = ColorRGBA::White().WithAlpha(0);
    ColorRGBA mid = ColorRGBA::Lerp(from, to, 0.5f);
    EXPECT_EQ(mid, (ColorRGBA{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(ColorRGBA::Lerp(from, to, 4), to);
    EXPECT_EQ(ColorRGBA::Lerp(from, to, -4), from);
    EXPECT_EQ(ColorRGBA::Gray().WithAlpha(0.25f), (ColorRGBA{0.5f, 0.5f, 0.5f, 0.25f}));
    // A default colour is opaque white, not transparent black.
    EXPECT_EQ(ColorRGBA{}, ColorRGBA::White());

    EXPECT_EQ(ColorRGBA::Yellow() * ColorRGBA::Gray(), (ColorRGBA{0.5f, 0.5f, 0, 1}));
    // Arithmetic includes alpha and doesn't clamp: 1 + 1 gives 2, and the subtraction below leaves
    // 0.
    EXPECT_EQ(ColorRGBA::Red() + ColorRGBA::Green(), (ColorRGBA{1, 1, 0, 2}));
    EXPECT_EQ(ColorRGBA::White() - ColorRGBA::Blue(), (ColorRGBA{1, 1, 0, 0}));
    EXPECT_EQ(2.0f * ColorRGBA::Gray(), (ColorRGBA{1, 1, 1, 2}));

    // Bytes run red, green, blue, alpha from the top: FF, 80, 00, 40 are 255, 128, 0, 64.
    ColorRGBA hex = ColorRGBA::FromHex(0xFF800040u);
    EXPECT_EQ(hex, ColorRGBA::FromBytes(255, 128, 0, 64));
    EXPECT_FLOAT_EQ(hex.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(hex.a, 64.0f / 255.0f);
    // Leaving alpha out gives an opaque colour.
    EXPECT_EQ(ColorRGBA::FromBytes(1, 2, 3).a, 1.0f);
    EXPECT_EQ(hex.ToHexRGB(), "#FF8000");
    // Channels are limited to 0..1 for the text: 2 becomes FF and -1 becomes 00. Half is 127.5,
    // which rounds up to 80, and alpha is not written.
    EXPECT_EQ((ColorRGBA{2, -1, 0.5f, 1}).ToHexRGB(), "#FF0080");
}

} // namespace
} // namespace clawline
