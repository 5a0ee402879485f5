// Fonts read from bytes, glyph outlines filled and extruded, and the Text3D component's mesh
// following its size, depth and alignment.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/l10n/ArabicShaper.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestRuntime.h"
#include "platform/text/FontOutline.h"
#include "platform/text/GlyphMesh.h"
#include "platform/text/Text3D.h"

namespace korvan::text {
namespace {

const std::filesystem::path kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty vector.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sums signed areas, so a counter-clockwise triangle adds and a clockwise one subtracts.
// `triangles` holds indices into `points`, three to a triangle.
float TriangleArea(const std::vector<Vector2>& points, const std::vector<int>& triangles) {
    float area = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector2 a = points[triangles[t]], b = points[triangles[t + 1]], c = points[triangles[t + 2]];
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return area;
}

// The hole is wound clockwise, against its outer square, which is wound counter-clockwise. The
// expected area is 16 for the square, less 4 for the hole, plus 1 for the separate square: 13.
TEST(GlyphFillTest, HolesAreCutOutOfTheirOuterContour) {
    // A 4 x 4 square with a 2 x 2 hole, and a separate unit square beside it.
    const std::vector<std::vector<Vector2>> contours = {
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
        {{1, 1}, {1, 3}, {3, 3}, {3, 1}},
        {{6, 0}, {7, 0}, {7, 1}, {6, 1}},
    };
    std::vector<Vector2> points;
    // The returned indices count through all contours in order, so the points are joined the same
    // way: the hole's first point is index 4 and the unit square's is 8.
    for (const auto& c : contours) points.insert(points.end(), c.begin(), c.end());
    const auto triangles = TriangulateContours(contours);
    EXPECT_FLOAT_EQ(TriangleArea(points, triangles), 16 - 4 + 1);
    // No triangle covers the hole's centre.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector2 a = points[triangles[t]], b = points[triangles[t + 1]], c = points[triangles[t + 2]];
        const Vector2 p(2, 2);
        // Positive when v lies to the left of the line from o to u. Three positive sides put p
        // strictly inside a counter-clockwise triangle; a point on an edge doesn't count.
        auto side = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
        EXPECT_FALSE(side(a, b, p) > 0 && side(b, c, p) > 0 && side(c, a, p) > 0);
    }
}

// Loads one real font for each test and registers it under the name the component tests ask for.
// On a machine without the file the tests are skipped, not failed.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSans)) GTEST_SKIP() << "no DejaVu font";
        font = Font::FromBytes(FileBytes(kSans));
        ASSERT_TRUE(font);
        FontTable::Add("Sans.ttf", font);
    }
    // The table is shared by name across tests, so it is emptied to keep one test's font from
    // being found by the next. It runs after a skipped SetUp too.
    void TearDown() override { FontTable::Clear(); }

    std::shared_ptr<Font> font;
};

TEST_F(FontTest, BytesThatAreNoFontGiveNone) {
    EXPECT_FALSE(Font::FromBytes({}));
    EXPECT_FALSE(Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}));
}

TEST_F(FontTest, LettersWithCountersFillOnlyTheirInk) {
    // "O" is a ring, "o" smaller; "l" has no hole. The filled area is positive, well under the
    // outer contour's area for the ring, and the solid closes its walls.
    const GlyphOutline& ring = font->Glyph(U'O');
    // One contour for the outside and one for the counter.
    ASSERT_EQ(ring.Contours.size(), 2u);
    std::vector<Vector2> points;
    for (const auto& c : ring.Contours) points.insert(points.end(), c.begin(), c.end());
    const float filled = TriangleArea(points, TriangulateContours(ring.Contours));
    float outer = 0;
    for (const auto& o : ring.Contours) {
        float area = 0;
        // Shoelace formula; the modulo joins the last point back to the first. The counter runs
        // clockwise and comes out negative, so the maximum picks the outside.
        for (size_t i = 0; i < o.size(); ++i) area += 0.5f * (o[i].x * o[(i + 1) % o.size()].y - o[(i + 1) % o.size()].x * o[i].y);
        outer = std::max(outer, area);  // the outer contour runs counter-clockwise
    }
    EXPECT_GT(filled, 0.1f * std::abs(outer));
    // A ring filled solid would reach the whole outer area, a ratio of 1, and fail this bound. The
    // lower bound catches a fill that is nearly empty.
    EXPECT_LT(filled, 0.8f * std::abs(outer));

    const GlyphMesh solid = ExtrudeGlyph(ring);
    ASSERT_FALSE(solid.Triangles.empty());
    EXPECT_EQ(solid.Vertices.size(), solid.Normals.size());
    // A space has nothing to extrude, yet must still move the pen.
    EXPECT_TRUE(ExtrudeGlyph(font->Glyph(U' ')).Vertices.empty());
    EXPECT_GT(font->Glyph(U' ').Advance, 0.0f);
}

class Text3DTest : public FontTest {
protected:
    // Sets everything while the component is disabled, then enables it and expects exactly one
    // build. The returned text therefore has a finished mesh that the caller can measure at once.
    engine::Ref<Text3D> Make(const std::string& value, float size, float depth, TextAlignment major) {
        auto object = engine::GameObject::Create("Text");
        auto text = object->AddComponent<Text3D>();
        text->SetEnabled(false);
        text->SetFontName("Sans.ttf");
        text->SetSize(size);
        text->SetDepth(depth);
        text->SetMajorAlignment(major);
        text->SetText(value);
        int built = 0;
        // Subscribed after the setters, so the count covers only what enabling does.
        auto subscription = text->TextBuilt().Subscribe([&] { ++built; });
        text->SetEnabled(true);
        EXPECT_EQ(built, 1);
        // The handler refers to the local `built`, so it must be gone before this function
        // returns; a later rebuild would otherwise write to a dead variable.
        subscription->Dispose();
        return text;
    }

    testing::TestRuntime runtime;
};

TEST_F(Text3DTest, BoundsFollowSizeDepthAndAlignment) {
    auto base = Make("Hello", 1.0f, 0.1f, TextAlignment::Base);
    const Bounds one = base->BuiltMesh()->GetBounds();
    EXPECT_NEAR(one.Min().x, 0.0f, 0.1f);  // the H starts near the pen
    // The solid starts at z = 0 and grows towards positive z by its depth.
    EXPECT_NEAR(one.Min().z, 0.0f, 1e-5f);
    EXPECT_NEAR(one.Max().z, 0.1f, 1e-5f);
    EXPECT_GT(one.Max().y, 0.6f);
    EXPECT_LT(one.Max().y, 0.8f);  // cap height of an em-high font
    EXPECT_NEAR(one.Min().y, 0.0f, 0.02f);  // "Hello" sits on the baseline

    auto twice = Make("Hello", 2.0f, 0.5f, TextAlignment::Base);
    const Bounds two = twice->BuiltMesh()->GetBounds();
    // Size scales x and y only. Depth is an absolute length: it ends at 0.5 here, not at twice
    // some scaled value.
    EXPECT_NEAR(two.Size().x, 2 * one.Size().x, 1e-4f);
    EXPECT_NEAR(two.Size().y, 2 * one.Size().y, 1e-4f);
    EXPECT_NEAR(two.Size().z, 0.5f, 1e-5f);

    auto centred = Make("Hello", 1.0f, 0.1f, TextAlignment::Center);
    auto ended = Make("Hello", 1.0f, 0.1f, TextAlignment::End);
    const Bounds c = centred->BuiltMesh()->GetBounds(), e = ended->BuiltMesh()->GetBounds();
    EXPECT_NEAR(c.Size().x, one.Size().x, 1e-4f);
    // The advance is centred, not the ink, so the middle of the bounds may be slightly off zero.
    EXPECT_NEAR(c.center.x, 0.0f, 0.05f);
    EXPECT_LT(e.Max().x, 0.0f + 0.05f);
    // End shifts the line by its whole advance, Center by half of it.
    EXPECT_NEAR(one.Min().x - e.Min().x, 2 * (one.Min().x - c.Min().x), 1e-4f);
    // The advance includes the blank space at both sides of the letters, which makes it wider than
    // the ink.
    EXPECT_GT(one.Min().x - e.Min().x, one.Size().x);
}

TEST_F(Text3DTest, ArabicReshapedTextBuildsLettersAndASecondLineGoesDown) {
    // The component is given text already in display order with its letter forms chosen.
    auto arabic = Make(l10n::ReshapeForDisplay("مرحبا"), 1.0f, 0.2f, TextAlignment::Base);
    const Bounds bounds = arabic->BuiltMesh()->GetBounds();
    EXPECT_GT(bounds.Size().x, 1.0f);
    EXPECT_FALSE(arabic->BuiltMesh()->Triangles().empty());

    auto lines = Make("A\nA", 1.0f, 0.1f, TextAlignment::Base);
    // The foot of an A stands on its baseline, so the lowest point is the second line's baseline,
    // more than 0.9 below the first at size 1.
    EXPECT_LT(lines->BuiltMesh()->GetBounds().Min().y, -0.9f);
}

TEST_F(Text3DTest, NothingIsBuiltWhileDisabledAndAMissingFontBuildsAnEmptyMesh) {
    auto object = engine::GameObject::Create("Text");
    auto text = object->AddComponent<Text3D>();
    text->SetEnabled(false);
    int built = 0;
    auto subscription = text->TextBuilt().Subscribe([&] { ++built; });
    text->SetFontName("Sans.ttf");
    text->SetText("Hi");
    // Changes made while disabled raise no event, and the mesh can already be read, empty.
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(text->BuiltMesh()->Vertices().empty());
    text->SetEnabled(true);
    text->SetFontName("Missing.ttf");
    // Enabling builds once, and changing the font while enabled builds again. The event comes even
    // when the font isn't found, so listeners learn that the old letters are gone.
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(text->BuiltMesh()->Vertices().empty());
    // Rebuilding reuses the one renderer instead of adding another.
    EXPECT_EQ(object->GetComponentsInChildren<render::Renderer>().size(), 1u);
    subscription->Dispose();
}

}  // namespace
}  // namespace korvan::text
