/*
 * Pins down the conventions and edge cases of the math helpers: handedness, rotation order, angle
 * ranges, clamping, and what degenerate input gives. Most tests walk a table of inputs with
 * hand-worked results and compare them within a tolerance, while exact comparison is kept for
 * results that must come out exactly, such as zero. The helpers at the top print the values on
 * failure and treat a quaternion and its negative as equal.
 */
#include "platform/math.h"

#include <cfloat>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

namespace gw {
namespace {

constexpr float kTol = 1e-4f;

std::string Show(Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

std::string Show(Quat q) {
    std::ostringstream out;
    out << "(w " << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
    return out.str();
}

testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol = kTol) {
    // Compares each component on its own. A NaN fails, since no comparison with it is true.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tol))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

// q and -q are the same rotation.
testing::AssertionResult SameRotation(Quat actual, Quat expected, float tol = kTol) {
    // The tolerance applies to the quaternion's components, not to an angle in degrees.
    auto close = [tol](Quat a, Quat b) {
        return std::abs(a.w - b.w) <= tol && std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol &&
               std::abs(a.z - b.z) <= tol;
    };
    if (close(actual, expected) || close(actual, -expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

TEST(MathConventions, TurnsFollowTheLeftHandedYUpFrame) {
    struct Case {
        Quat rotation;
        Vec3 in, out;
    };
    // Positive yaw turns forward to the right, positive pitch tips it down, and positive roll
    // lifts the right side up.
    const Case cases[] = {
        {AngleAxis(90, Up()), Forward(), Right()}, {Euler(0, 90, 0), Forward(), Right()},
        {Euler(0, -90, 0), Forward(), Left()},     {Euler(90, 0, 0), Forward(), Down()},
        {Euler(0, 0, 90), Right(), Up()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Rotate(c.rotation, c.in), c.out)) << Show(c.in);
    EXPECT_NEAR(SignedAngle(Forward(), Right(), Up()), 90, kTol);
    EXPECT_NEAR(SignedAngle(Forward(), Left(), Up()), -90, kTol);
}

TEST(MathConventions, EulerAppliesZThenXThenY) {
    const Vec3 cases[] = {{30, 60, 45}, {-20, 170, 80}, {100, -45, 300}};
    for (Vec3 e : cases) {
        // A quaternion product applies its rightmost factor first, so this turns about Z, then X,
        // then Y.
        Quat expected = AngleAxis(e.y, Up()) * AngleAxis(e.x, Right()) * AngleAxis(e.z, Forward());
        EXPECT_TRUE(SameRotation(Euler(e.x, e.y, e.z), expected)) << Show(e);
        EXPECT_TRUE(SameRotation(Euler(e), expected)) << Show(e);
    }
}

TEST(EulerAngles, RoundTripsIntoZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // The tiny negative yaw must not come out as 360: -0.00001 + 360 rounds to exactly 360 in a
    // float. At pitch 90 the reported yaw is yaw minus roll, 30 - 20 = 10; at -90 it is their sum,
    // 30 + 20 = 50.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{45, 200, 300}, {45, 200, 300}},
        {{-80, -30, -170}, {280, 330, 190}},
        {{89, 30, 20}, {89, 30, 20}},
        {{0, -1e-5f, 0}, {0, 0, 0}},
        // Pitch ±90: roll and yaw share an axis, so all of it is reported as yaw.
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        Vec3 e = EulerAngles(Euler(c.in));
        EXPECT_TRUE(Near(e, c.out, 2e-3f)) << "from " << Show(c.in);
        // The sign bit is tested because -0 compares equal to 0 and would slip through a plain
        // range check.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(!std::signbit(e[i]) && e[i] < 360) << Show(e);
        // At pitch ±90 the angles differ from the input, yet they have to rebuild the same
        // rotation.
        EXPECT_TRUE(SameRotation(Euler(e), Euler(c.in))) << "from " << Show(c.in);
    }
}

TEST(LookRotation, PointsForwardAndKeepsUpClose) {
    struct Case {
        Vec3 forward, up;
        Quat expected;
    };
    // Only the part of up at right angles to forward counts, and its length does not: (0, 5, 5)
    // with forward along z acts like plain up.
    const Case cases[] = {
        {Forward(), Up(), Identity()},          {Right(), Up(), Euler(0, 90, 0)},
        {{1, 0, 1}, Up(), Euler(0, 45, 0)},     {{0, -1, 1}, Up(), Euler(45, 0, 0)},
        {Forward(), Right(), Euler(0, 0, -90)}, {Forward(), {1, 1, 0}, Euler(0, 0, -45)},
        {Forward(), {0, 5, 5}, Identity()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameRotation(LookRotation(c.forward, c.up), c.expected))
            << Show(c.forward) << " up " << Show(c.up);
    }
}

TEST(LookRotation, DegenerateInputsStillGiveAUnitRotationAlongForward) {
    EXPECT_TRUE(SameRotation(LookRotation(Vec3(0)), Identity()));
    EXPECT_TRUE(SameRotation(LookRotation(Vec3(1e-7f, 0, 0)), Identity()));
    // Forward runs along up or nearly so, which leaves the roll open. The checks therefore ask
    // only for a unit quaternion that points the right way.
    const Vec3 forwards[] = {Up(), Down(), {0, 1, 1e-4f}, {0, 3, 0}};
    for (Vec3 f : forwards) {
        Quat q = LookRotation(f, Up());
        EXPECT_NEAR(glm::length(q), 1, kTol) << Show(f);
        EXPECT_TRUE(Near(Rotate(q, Forward()), Normalize(f))) << Show(f);
    }
}

TEST(FromToRotation, TurnsFromOntoTo) {
    struct Case {
        Vec3 from, to;
    };
    // Opposite vectors have a zero cross product and no single axis to turn about, so the check is
    // only that from lands on to, whichever way it turned. Lengths differ on purpose, as only
    // directions matter.
    const Case cases[] = {{Forward(), Right()}, {{0, 0, 2}, {0, 3, 3}}, {Forward(), Back()}, {Up(), Down()}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Rotate(FromToRotation(c.from, c.to), Normalize(c.from)), Normalize(c.to)))
            << Show(c.from) << " to " << Show(c.to);
    }
}

TEST(QuatAngle, MeasuresTheShorterTurn) {
    const Quat q = Euler(20, 40, 60);
    struct Case {
        Quat a, b;
        float degrees;
    };
    // A turn of 270 degrees is reported as the 90 degrees the other way round, and a negated
    // quaternion counts as no turn.
    const Case cases[] = {
        {q, q, 0},
        {q, -q, 0},
        {Identity(), AngleAxis(90, Up()), 90},
        {Identity(), AngleAxis(270, Up()), 90},
        {Identity(), AngleAxis(180, Right()), 180},
        {q, q * AngleAxis(30, Forward()), 30},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-3f) << Show(c.a) << Show(c.b);
}

TEST(QuatAngle, DotAboveThresholdIsExactlyZero) {
    // 0.15 degrees gives a dot of about 0.99999914, 0.3 degrees about 0.9999966.
    ASSERT_GT(Dot(Identity(), AngleAxis(0.15f, Up())), 0.999999f);
    // The dot is the cosine of half the turn, here cos(0.075°). So close to 1 the angle snaps to
    // exactly 0, and the negated quaternion, whose dot is near -1, must do the same.
    EXPECT_EQ(Angle(Identity(), AngleAxis(0.15f, Up())), 0.0f);
    EXPECT_EQ(Angle(Identity(), -AngleAxis(0.15f, Up())), 0.0f);
    EXPECT_NEAR(Angle(Identity(), AngleAxis(0.3f, Up())), 0.3f, 0.01f);
}

TEST(VectorAngle, IsUnsignedAndZeroForDegenerateVectors) {
    struct Case {
        Vec3 from, to;
        float degrees;
    };
    // A vector too short to have a direction gives 0 degrees, not the NaN that a division by its
    // length could bring.
    const Case cases[] = {
        {Forward(), Right(), 90},  {Forward(), Back(), 180},           {{2, 0, 0}, {3, 3, 0}, 45},
        {Forward(), Forward(), 0}, {Vec3(1e-16f, 0, 0), Forward(), 0}, {Vec3(0), Vec3(0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Angle(c.from, c.to), c.degrees, kTol) << Show(c.from) << Show(c.to);
    }
    EXPECT_NEAR(Angle(Vec2(1, 0), Vec2(-1, 1)), 135, kTol);
    EXPECT_EQ(Angle(Vec2(0), Vec2(1, 0)), 0);
}

TEST(QuatBlend, ClampsAndTakesTheShortWay) {
    const Quat a = Identity();
    const Quat b = AngleAxis(90, Up());
    EXPECT_TRUE(SameRotation(Lerp(a, b, 0.5f), AngleAxis(45, Up())));
    EXPECT_TRUE(SameRotation(Lerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Lerp(a, b, -1), a));
    // -b is b with a negative dot; blending must not swing through the long way.
    EXPECT_TRUE(SameRotation(Lerp(a, -b, 0.5f), AngleAxis(45, Up())));
    // 300 degrees is -60 the short way, so halfway is -30 and not 150.
    EXPECT_TRUE(SameRotation(Lerp(a, AngleAxis(300, Up()), 0.5f), AngleAxis(-30, Up())));
    // The halfway mix of these two unit quaternions is only about 0.74 long, so the result has to
    // be brought back to unit length.
    EXPECT_NEAR(glm::length(Lerp(a, AngleAxis(170, Right()), 0.5f)), 1, kTol);

    EXPECT_TRUE(SameRotation(Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Slerp(a, AngleAxis(300, Up()), 0.5f), AngleAxis(-30, Up())));
    EXPECT_TRUE(SameRotation(RotateTowards(a, b, 30), AngleAxis(30, Up())));
    // The allowed 200 degrees is more than the 90 between them, so the turn stops at b.
    EXPECT_TRUE(SameRotation(RotateTowards(a, b, 200), b));
}

TEST(MoveTowards, StepsWithoutOvershoot) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step limit is a positive amount in both directions; the target decides the sign, so 10
    // towards 0 by 3 gives 7.
    const Case cases[] = {{0, 10, 3, 3}, {10, 0, 3, 7}, {0, 10, 30, 10}, {5, 5, 1, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " to " << c.target;
    }
    // The distance is 5, so a step of 2 covers two fifths of the way: (1.2, 1.6, 0).
    EXPECT_TRUE(Near(MoveTowards(Vec3(0), Vec3(3, 4, 0), 2), Vec3(1.2f, 1.6f, 0)));
    EXPECT_EQ(MoveTowards(Vec3(1), Vec3(3, 4, 0), 100), Vec3(3, 4, 0));
    // The distance is zero here, and dividing by it would give NaN.
    EXPECT_EQ(MoveTowards(Vec3(1), Vec3(1), 1), Vec3(1));
}

TEST(Normalize, NearZeroGivesZero) {
    EXPECT_EQ(Normalize(Vec3(0)), Vec3(0));
    // Too short to carry a usable direction, so the result is exactly zero and callers can test
    // for it.
    EXPECT_EQ(Normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
    EXPECT_TRUE(Near(Normalize(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f)));
    EXPECT_EQ(Normalize(Vec2(0)), Vec2(0));
    EXPECT_EQ(Normalize(Vec2(0, 2)), Vec2(0, 1));
}

TEST(Scalars, ClampWrapAndCompare) {
    EXPECT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    // An empty range gives 0 instead of a division by zero.
    EXPECT_EQ(InverseLerp(2, 2, 3), 0);
    EXPECT_EQ(Repeat(-1, 360), 359);
    EXPECT_EQ(Repeat(725, 360), 5);
    // Adding 360 to so small a negative number rounds to 360 itself, which the half-open range
    // does not allow.
    EXPECT_LT(Repeat(-1e-9f, 360), 360);

    struct Case {
        float a, b, delta;
    };
    // Results lie above -180 and go up to 180, so a half turn is +180 whichever way it is written,
    // and 190 becomes -170.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                          {0, -180, 180}, {0, 190, -170}, {720, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, kTol) << c.a << " to " << c.b;

    EXPECT_TRUE(Approximately(1, 1 + FLT_EPSILON));
    // 0.0625 is the gap between neighbouring floats at a million. It passes while 0.0001 at 1 does
    // not, so the tolerance grows with the values.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.0625f));
    EXPECT_FALSE(Approximately(1, 1.0001f));
}

TEST(ColorAndLayers, BlendAndMaskBits) {
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Alpha is blended like the other channels.
    EXPECT_EQ(Lerp(Color::Clear(), Color::Red(), 0.5f), (Color{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 3), Color::White());

    LayerMask mask = LayerMask::Of(3) | LayerMask::Of(31);
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(4));
    // Valid layers run from 0 to 31. Others give an empty mask, as shifting a 32-bit value by 32
    // or by a negative count is undefined in C++.
    EXPECT_EQ(LayerMask::Of(32), LayerMask::None());
    EXPECT_EQ(LayerMask::Of(-1), LayerMask::None());
    EXPECT_FALSE(LayerMask::All().Contains(32));
    EXPECT_TRUE(LayerMask::All().Contains(0));
    EXPECT_FALSE(LayerMask::None().Contains(0));
}

TEST(Matrices, TrsScalesThenRotatesThenMoves) {
    Mat4 m = TRS({1, 2, 3}, Euler(0, 90, 0), Vec3(2));
    // (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (3, 2, 3).
    EXPECT_TRUE(Near(TransformPoint(m, Forward()), {3, 2, 3}));
    // A direction skips the move but keeps the scale, so its length is 2.
    EXPECT_TRUE(Near(TransformDirection(m, Forward()), {2, 0, 0}));
    EXPECT_TRUE(Near(TransformPoint(Inverse(m), {3, 2, 3}), Forward()));
    // The normal need not be unit length: the dot is 4 and the squared length 4, so exactly (0, 2,
    // 0) is taken away.
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
}

}  // namespace
}  // namespace gw
