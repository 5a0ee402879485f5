/*
 * Renders small scenes and checks the resulting pixels, covering text, masks, image fills and
 * slices, group fading and PNG output. Each test builds its objects under the fixture's root,
 * calls Frame, and only then reads pixels or layout; a later change needs another Frame to show.
 * Coordinates start at the bottom left, and a child's position is relative to its parent's
 * rectangle. The background is black, so anything else counts as drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/l10n/ArabicShaper.h"
#include "platform/l10n/Unicode.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"
#include "UiFixture.h"

namespace korvan::ui::tests {
namespace {

const Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The upper bounds are excluded, so neighbouring areas can share a limit without counting a pixel
// twice.
int InkIn(UiFixture& ui, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Same(ui.Pixel(x, y), kBlack, 0)) ++ink;
    return ink;
}

// The label tests need a real font and are skipped, not failed, on systems without this one.
bool HaveDejaVu() { return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

TEST(DrawingTest, LatinLabelInksOnlyItsBox) {
    if (!HaveDejaVu()) GTEST_SKIP() << "no DejaVu fonts";
    UiFixture ui;
    auto label = ui.Add<Text>(ui.Root(), "label", 20, 100, 160, 40);
    label->SetText("Hello");
    label->SetFontSize(24);
    ui.Frame();
    const auto& layout = label->Layout();
    ASSERT_EQ(layout.glyphs.size(), 5u);
    // The width is cut to an integer, so 1 is added to keep the last partly covered column. The
    // bound of 60 asks only for visible text, not for an exact shape.
    EXPECT_GT(InkIn(ui, 20, 100, 20 + static_cast<int>(layout.contentWidth) + 1, 140), 60);
    // The label covers rows 100 to 139. Rows 99 and 140 are in none of the checks, which leaves
    // one row of tolerance on either side.
    EXPECT_EQ(InkIn(ui, 0, 0, 200, 99), 0);
    EXPECT_EQ(InkIn(ui, 0, 141, 200, 200), 0);
    // White text, the graphic's colour multiplies it.
    label->SetColor({1, 0, 0, 1});
    ui.Frame();
    bool red = false;
    // Glyph edges blend with the background, so one strongly red pixel is enough; its green of
    // exactly 0 shows that the white was multiplied away.
    for (int x = 20; x < 100 && !red; ++x)
        for (int y = 100; y < 140 && !red; ++y) red = ui.Pixel(x, y).r > 200 && ui.Pixel(x, y).g == 0;
    EXPECT_TRUE(red);
}

TEST(DrawingTest, ArabicLabelDrawsShapedFormsInDisplayOrder) {
    if (!HaveDejaVu()) GTEST_SKIP() << "no DejaVu fonts";
    UiFixture ui;
    // Given in reading order, where the alef comes last; after reshaping it must come first,
    // because the label itself never reorders.
    const std::string display = l10n::ReshapeForDisplay("\u0645\u0631\u062D\u0628\u0627");
    ASSERT_EQ(l10n::Utf8ToUtf32(display).front(), U'\uFE8E');  // final alef first, at the left
    auto label = ui.Add<Text>(ui.Root(), "label", 10, 100, 180, 50);
    label->SetText(display);
    label->SetFontSize(30);
    ui.Frame();
    const auto& glyphs = label->Layout().glyphs;
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().character, 0u);
    // Strictly rising positions show that the layout kept the string's order from left to right.
    for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_GT(glyphs[i].x, glyphs[i - 1].x);
    // The alef's stroke is inked at the left end of the word.
    const int alefX = 10 + static_cast<int>(glyphs.front().x);
    const int nextX = 10 + static_cast<int>(glyphs[1].x);
    // Keeps at least one column to search when both positions fall on the same pixel.
    EXPECT_GT(InkIn(ui, alefX, 100, std::max(alefX + 1, nextX), 150), 10);
    EXPECT_EQ(InkIn(ui, 0, 0, 200, 99), 0);
}

TEST(DrawingTest, MaskedScrollContentDrawsNothingOutsideTheMask) {
    // Both ways of masking must give the same picture, so they share one scene and one set of
    // checks.
    for (bool stencil : {false, true}) {
        SCOPED_TRACE(stencil ? "stencil mask" : "clip rectangle");
        UiFixture ui;
        auto scroll = ui.Add<ScrollRect>(ui.Root(), "scroll", 50, 50, 100, 100);
        auto viewport = ui.Add<Image>(RectOf(scroll->GetGameObject()), "viewport", 0, 0, 100, 100);
        RectOf(viewport->GetGameObject()).Stretch();
        viewport->SetColor({0, 0, 1, 1});
        if (stencil) viewport->GetGameObject().AddComponent<StencilMask>()->SetShowMaskGraphic(false);
        else viewport->GetGameObject().AddComponent<ClipRect>();
        // Relative to the viewport this spans -40 to 140 across and -200 to 200 up, past the mask
        // on all four sides. It also covers the view fully, so the scroll rect has no gap to
        // spring back from.
        auto content = ui.Add<Image>(RectOf(viewport->GetGameObject()), "content", -40, -200, 180, 400);
        content->SetColor({1, 0, 0, 1});
        scroll->SetContent(&RectOf(content->GetGameObject()));
        ui.Frame();
        EXPECT_TRUE(Same(ui.Pixel(100, 100), kRed));
        EXPECT_TRUE(Same(ui.Pixel(51, 51), kRed));
        // The mask covers pixels 50 to 149, so 49 and 150 are the first ones outside on each side.
        for (auto [x, y] : {std::pair{49, 100}, {150, 100}, {100, 49}, {100, 150}, {10, 10}, {190, 190}})
            EXPECT_TRUE(Same(ui.Pixel(x, y), kBlack)) << x << "," << y;
        // A graphic wholly outside the clip is culled.
        if (!stencil) {
            // Lands at the content's lower left corner, 150 below the canvas's bottom edge.
            // Culling is checked for the clip rectangle only.
            auto outside = ui.Add<Image>(RectOf(content->GetGameObject()), "outside", 0, 0, 10, 10);
            ui.Frame();
            EXPECT_TRUE(outside->IsCulled());
        }
    }
}

TEST(DrawingTest, CutOutShowsOnlyOutsideTheMaskedArea) {
    UiFixture ui;
    auto hole = ui.Add<Image>(ui.Root(), "hole", 75, 75, 50, 50);
    hole->GetGameObject().AddComponent<StencilMask>()->SetShowMaskGraphic(false);
    // The offset of -75 cancels the hole's position, so the dimmer covers 0 to 200 both ways
    // although it is the hole's child.
    auto dimmer = ui.Add<Image>(RectOf(hole->GetGameObject()), "dimmer", -75, -75, 200, 200);
    dimmer->SetColor({1, 0, 0, 1});
    // A material of its own lets the dimmer change its stencil comparison without altering a
    // material that other graphics use.
    auto material = std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UIDefault));
    material->SetInt("_StencilComp", 6);
    dimmer->SetMaterial(material);
    ui.Frame();
    EXPECT_TRUE(Same(ui.Pixel(100, 100), kBlack));
    // Just inside the hole's upper left corner; its pixels run from 75 to 124.
    EXPECT_TRUE(Same(ui.Pixel(76, 124), kBlack));
    EXPECT_TRUE(Same(ui.Pixel(10, 10), kRed));
    EXPECT_TRUE(Same(ui.Pixel(100, 130), kRed));
    EXPECT_FALSE(dimmer->IsDefaultMaterial());
}

TEST(DrawingTest, RadialFillFromTheTopClockwise) {
    UiFixture ui;
    auto ring = ui.Add<Image>(ui.Root(), "ring", 0, 0, 200, 200);
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(FillMethod::Radial360);
    // A quarter turn from the top covers the upper right quadrant only, seen from the centre at
    // 100, 100.
    ring->SetFillAmount(0.25f);
    ui.Frame();
    EXPECT_TRUE(Same(ui.Pixel(150, 150), {255, 255, 255, 255}));
    EXPECT_TRUE(Same(ui.Pixel(101, 190), {255, 255, 255, 255}));
    EXPECT_TRUE(Same(ui.Pixel(50, 150), kBlack));
    EXPECT_TRUE(Same(ui.Pixel(150, 50), kBlack));
    // 0.625 of a turn is 225 degrees. The point 80, 20 lies at about 194 degrees and is filled;
    // 20, 80 lies at about 256 and is not.
    ring->SetFillAmount(0.625f);  // past the bottom and a little beyond
    ui.Frame();
    EXPECT_TRUE(Same(ui.Pixel(150, 50), {255, 255, 255, 255}));
    EXPECT_TRUE(Same(ui.Pixel(80, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(Same(ui.Pixel(20, 80), kBlack));
    EXPECT_TRUE(Same(ui.Pixel(50, 150), kBlack));
}

TEST(DrawingTest, SlicedImageKeepsItsBorders) {
    UiFixture ui;
    auto texture = std::make_shared<render::Texture2D>(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Corners, edges and centre get different colours, so a pixel's colour tells which
            // slice it came from.
            const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            texture->SetPixel(x, y, edgeX && edgeY ? Color(1, 0, 0, 1) : edgeX || edgeY ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->border = {10, 10, 10, 10};
    auto image = ui.Add<Image>(ui.Root(), "sliced", 20, 20, 160, 100);
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    ui.Frame();
    EXPECT_TRUE(Same(ui.Pixel(24, 24), kRed, 8));        // corner, 10 x 10 whatever the size
    EXPECT_TRUE(Same(ui.Pixel(175, 115), kRed, 8));
    EXPECT_TRUE(Same(ui.Pixel(100, 24), kGreen, 8));     // bottom edge stretched
    EXPECT_TRUE(Same(ui.Pixel(24, 70), kGreen, 8));      // left edge
    EXPECT_TRUE(Same(ui.Pixel(100, 70), kBlue, 8));      // centre
    // Plain stretching would make the corner about 53 by 33 pixels and turn this point red; with
    // fixed borders the corner ends at 30.
    EXPECT_TRUE(Same(ui.Pixel(40, 40), kBlue, 8));
    EXPECT_TRUE(Same(ui.Pixel(19, 70), kBlack));
}

TEST(DrawingTest, GroupsFadeAndUnchangedFramesKeepThePicture) {
    UiFixture ui;
    auto panel = ui.Add<Image>(ui.Root(), "panel", 0, 0, 100, 100);
    panel->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    ui.Frame();
    // White at half alpha over black: 127.5, rounded up.
    EXPECT_TRUE(Same(ui.Pixel(50, 50), {128, 128, 128, 255}));
    ui.Frame();
    // Nothing changed since the last frame, so no drawing is expected; hiding the panel below must
    // cause it again, or the old picture would stay.
    EXPECT_FALSE(UiSystem::Current().LastRenderDrew());
    panel->GetGameObject().SetActive(false);
    ui.Frame();
    EXPECT_TRUE(UiSystem::Current().LastRenderDrew());
    EXPECT_TRUE(Same(ui.Pixel(50, 50), kBlack));
}

TEST(DrawingTest, FramebufferSavesAsPngWithRowsFromTheTop) {
    UiFixture ui(4, 2);
    ui.Add<Image>(ui.Root(), "top row", 0, 1, 4, 1);
    ui.Frame();
    const auto png = UiSystem::Current().Framebuffer().EncodeToPNG();
    // The size given here does not matter: loading replaces it with the image's own, as the width
    // check shows.
    render::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(png));
    EXPECT_EQ(decoded.Width(), 4);
    // Texture rows count from the bottom as the screen does: the white row stays on top.
    EXPECT_EQ(ToColor32(decoded.GetPixel(0, 1)), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(ToColor32(decoded.GetPixel(0, 0)), kBlack);
    // A folder that does not exist must be reported through the return value.
    EXPECT_FALSE(UiSystem::Current().Framebuffer().SavePNG("/nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace korvan::ui::tests
