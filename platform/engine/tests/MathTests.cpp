/*
 * Fixes the conventions and tolerances of the maths helpers: Euler angle order and range, vector
 * and rotation equality, look rotations, planes and rays, and HTML colour parsing. The tests are
 * pure calculations that need no runtime and share no state. Float results go through ExpectNear
 * or Approximately, while the operators == and != are tested for their own built-in tolerance,
 * which differs from that of Approximately.
 */
#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace korvan {
namespace {

// Compares axis by axis and knows nothing of angles: 359.999 and 0 count as far apart.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, EulerAnglesComeBackNormalisedIntoZeroTo360) {
    struct Case {
        Vector3 set, expected;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},     {{-10, 370, 0}, {350, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},     {{360, 720, -360}, {0, 0, 0}},     {{45, 0, 300}, {45, 0, 300}},
        {{300, 200, 100}, {300, 200, 100}}, {{-0.0f, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << ", " << c.set.y << ", " << c.set.z);
        const Vector3 euler = QuaternionToEuler(EulerToQuaternion(c.set));
        // The tolerance is wider than the default because the angles pass through a quaternion and
        // back in floats. For example, {-10, 370, 0} has to return as {350, 10, 0}.
        ExpectNear(euler, c.expected, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(euler[i], 0.0f);
            // The upper bound is exclusive: a full turn must come back as 0, not as 360.
            EXPECT_LT(euler[i], 360.0f);
        }
    }
}

TEST(MathTest, EulerOrderIsRollThenPitchThenHeadingOnLeftHandedAxes) {
    // A positive heading turns forward towards right; a positive pitch turns forward down.
    ExpectNear(EulerToQuaternion({0, 90, 0}) * Vector3Forward, Vector3Right);
    ExpectNear(EulerToQuaternion({90, 0, 0}) * Vector3Forward, -Vector3Up);
    ExpectNear(EulerToQuaternion({0, 0, 90}) * Vector3Right, Vector3Up);
    const Quaternion combined = EulerToQuaternion({30, 40, 50});
    // Products apply from right to left: the roll of 50 about forward first, then the pitch of 30,
    // then the heading of 40. The Euler vector itself holds pitch, heading and roll as x, y and z.
    const Quaternion composed = AngleAxis(40, Vector3Up) * AngleAxis(30, Vector3Right) * AngleAxis(50, Vector3Forward);
    EXPECT_TRUE(Approximately(combined, composed));
    // Pitch of exactly 90°: any roll folds into the heading, and the rotation survives.
    const Quaternion locked = EulerToQuaternion({90, 30, 20});
    // Compares rotations instead of angles, because at this pitch the angles are not unique: {90,
    // 30, 20} is the same turn as {90, 10, 0}.
    EXPECT_TRUE(Approximately(EulerToQuaternion(QuaternionToEuler(locked)), locked));
}

TEST(MathTest, ApproximateEqualityTreatsOppositeQuaternionsAsOneRotation) {
    const Quaternion q = EulerToQuaternion({10, 20, 30});
    EXPECT_TRUE(Approximately(q, -q));
    // Approximately is stricter than the == operator, which accepts this same difference of 0.01°.
    EXPECT_FALSE(Approximately(q, EulerToQuaternion({10, 20, 30.01f})));
    EXPECT_TRUE(Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.000005f)));
    EXPECT_FALSE(Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f)));
    EXPECT_NEAR(QuaternionAngle(QuaternionIdentity, AngleAxis(90, Vector3Up)), 90.0f, 1e-3f);
}

TEST(MathTest, VectorEqualityHoldsBelowASquaredDistanceOf1e10) {
    // 1e-5 apart is a squared distance of 1e-10: the first step that counts as a change.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    // The gap of 0.00002 squares to 4e-10, above the limit of 1e-10. A gap of 0.000001 squares to
    // 1e-12 and counts as equal.
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.00002f));
    EXPECT_FALSE(Vector3(1, 2, 3) != Vector3(1.000001f, 2, 3));
    // The differences add up over the components: 2e-6 on both axes gives 8e-12, still under the
    // limit.
    EXPECT_TRUE(Vector2(0.5f, 0) == Vector2(0.500002f, 0.000002f));
    EXPECT_FALSE(Vector2(0.5f, 0) == Vector2(0.5f, 0.00002f));
    EXPECT_TRUE(Vector4(1, 1, 1, 1) == Vector4(1, 1, 1, 1.000002f));
    EXPECT_FALSE(Vector4(1, 1, 1, 1) == Vector4(1, 1, 1, 1.00002f));
    // Members compared by a defaulted operator use the same rule.
    EXPECT_TRUE(Bounds(Vector3(0), Vector3(1)) == Bounds(Vector3(0.000001f), Vector3(1)));
}

TEST(MathTest, RotationEqualityHoldsWhenTheDotProductIsAbove0999999) {
    const Quaternion q = EulerToQuaternion({10, 20, 30});
    EXPECT_TRUE(q == EulerToQuaternion({10, 20, 30.01f}));  // dot just above the bound
    // A turn of 0.5° makes the dot product cos(0.25°), about 0.9999905, which is below 0.999999.
    EXPECT_FALSE(q == EulerToQuaternion({10, 20, 30.5f}));
    EXPECT_TRUE(q != EulerToQuaternion({10, 20, 30.5f}));
    // The sign counts: -q is the same turn but not an equal quaternion.
    EXPECT_FALSE(q == -q);
    // The small last component is multiplied by the identity's 0, so the dot product is exactly 1.
    EXPECT_TRUE(QuaternionIdentity == Quaternion(1, 0, 0, 0.0001f));
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUpWherePossible) {
    const Quaternion look = LookRotation({1, 0, 1});
    ExpectNear(look * Vector3Forward, glm::normalize(Vector3(1, 0, 1)));
    ExpectNear(look * Vector3Up, Vector3Up);
    // A zero vector has no direction to look in, so the result falls back to no rotation.
    EXPECT_TRUE(Approximately(LookRotation(Vector3Zero), QuaternionIdentity));
    // Straight up: up cannot be kept, but forward is still met.
    ExpectNear(LookRotation(Vector3Up) * Vector3Forward, Vector3Up);
}

TEST(MathTest, PlaneAndRay) {
    const Plane floor(Vector3Up, Vector3(0, 1, 0));
    // The plane lies at height 1 and the point at height 3, which gives 3 - 1 = 2.
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({5, 3, 2}), 2.0f);
    EXPECT_TRUE(floor.GetSide({0, 2, 0}));
    EXPECT_FALSE(floor.GetSide({0, 0, 0}));
    ExpectNear(floor.ClosestPointOnPlane({4, 7, 1}), {4, 1, 1});

    const Ray down({0, 5, 0}, {0, -10, 0});
    // The ray normalises its direction, so Raycast answers in units of length: from height 5 down
    // to 1 is 4. With the vector as given it would be 0.4.
    ExpectNear(down.direction, {0, -1, 0});
    ASSERT_TRUE(floor.Raycast(down).has_value());
    EXPECT_FLOAT_EQ(*floor.Raycast(down), 4.0f);
    EXPECT_FALSE(floor.Raycast(Ray({0, 5, 0}, {0, 1, 0})).has_value());   // away from the plane
    EXPECT_FALSE(floor.Raycast(Ray({0, 5, 0}, {1, 0, 0})).has_value());   // parallel

    // The order of the points decides which way the normal faces. Swapping two of them would turn
    // it downwards.
    const Plane throughPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    ExpectNear(throughPoints.normal, Vector3Up);
}

TEST(MathTest, HtmlColourTexts) {
    // Three or four digits are doubled one by one, so a becomes aa, and alpha is 255 unless given.
    // "#FF00" is therefore a valid short form with alpha 0, while five digits fit no form.
    struct Case {
        const char* text;
        std::optional<Color32> expected;
    } cases[] = {
        {"#FF0000", Color32(255, 0, 0, 255)},   {"#00ff0080", Color32(0, 255, 0, 128)},
        {"#abc", Color32(0xaa, 0xbb, 0xcc, 255)}, {"#abcd", Color32(0xaa, 0xbb, 0xcc, 0xdd)},
        {"FF0000", std::nullopt},               {"#FF00", Color32(0xff, 0xff, 0, 0)},
        {"#FF000", std::nullopt},               {"#GG0000", std::nullopt},
        {"", std::nullopt},                     {"#", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto colour = TryParseHtmlColor(c.text);
        // Stops the case on a mismatch, so that c.expected is known to hold a value when it is
        // read below.
        ASSERT_EQ(colour.has_value(), c.expected.has_value());
        if (colour) {
            EXPECT_EQ(ToColor32(*colour), *c.expected);
        }
    }
}

}  // namespace
}  // namespace korvan
