#include <gtest/gtest.h>

#include "core/extensions/BoundsExtensions.h"
#include "core/extensions/Vector3Extensions.h"

using namespace korvan;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(VectorExtensions, IsZeroComparesTheSquaredLength) {
    EXPECT_TRUE(Vector3Extensions::IsZero({0.005f, 0, 0}));   // 0.000025 < 0.0001
    EXPECT_FALSE(Vector3Extensions::IsZero({0.011f, 0, 0}));  // 0.000121
    EXPECT_TRUE(Vector2Extensions::IsZero({0.005f, 0.005f}));
    EXPECT_FALSE(Vector3Extensions::IsZero({0.005f, 0, 0}, 0.00001f));
}

TEST(VectorExtensions, ClampPerComponent) {
    EXPECT_EQ(Vector3Extensions::Clamp({-2, 0.5f, 3}, 0, 1), Vector3(0, 0.5f, 1));
    EXPECT_EQ(Vector3Extensions::Clamp({-2, 0.5f, 3}, {-1, 1, 0}, {0, 2, 2}), Vector3(-1, 1, 2));
    EXPECT_EQ(Vector2Extensions::Clamp({5, -5}, {0, 0}, {1, 1}), Vector2(1, 0));
    // With min above max a value below min still becomes min, anything else max.
    EXPECT_EQ(Vector2Extensions::Clamp({0, 3}, 2, 1), Vector2(2, 1));
}

TEST(BoundsExtensions, GrowsByTheRotatedBoxEndsAroundThePivot) {
    struct Case {
        const char* name;
        float width, height, depth;
        BoundsExtensions::Pivot pivot;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"bottom", 0, 2, 0, BoundsExtensions::Pivot::Bottom, {0, 0, 0}, {0, 2, 0}},
        {"top", 0, 2, 0, BoundsExtensions::Pivot::Top, {0, -2, 0}, {0, 0, 0}},
        {"center", 2, 4, 6, BoundsExtensions::Pivot::Center, {-1, -2, -3}, {1, 2, 3}},
        {"zero size", 0, 0, 0, BoundsExtensions::Pivot::Bottom, {0, 0, 0}, {0, 0, 0}},
        {"negative size", -1, -1, -1, BoundsExtensions::Pivot::Center, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds bounds;
        BoundsExtensions::Encapsulate(bounds, {0, 0, 0}, Quaternion(1, 0, 0, 0), c.width, c.height, c.depth, c.pivot);
        ExpectNear(bounds.Min(), c.min);
        ExpectNear(bounds.Max(), c.max);
    }
}

TEST(BoundsExtensions, AddsOnlyTheBoxEndsNotThePosition) {
    Bounds bounds({0, 0, 0}, {0, 0, 0});
    // A heading of 90 degrees turns the width from x onto z.
    BoundsExtensions::Encapsulate(bounds, {10, 0, 0}, Vector3(0, 90, 0), 4, 0);
    ExpectNear(bounds.Min(), {0, 0, -2});
    ExpectNear(bounds.Max(), {10, 0, 2});
}

TEST(BoundsExtensions, PivotOutsideTheEnumFailsAndLeavesTheBounds) {
    Bounds bounds({1, 1, 1}, {2, 2, 2});
    const Bounds before = bounds;
    try {
        BoundsExtensions::Encapsulate(bounds, {0, 0, 0}, Quaternion(1, 0, 0, 0), 5, 5,
                                      static_cast<BoundsExtensions::Pivot>(7));
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "7 (7)");
    }
    EXPECT_EQ(bounds, before);
}
