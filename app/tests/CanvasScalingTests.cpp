/*
 * Puts made-up screens through the canvas components and checks the result: the scaler's reference
 * resolution and match, a flag telling whether a canvas shows, the anchors of the safe-area fills
 * and the size or offset of panels. The screen is static state, so a test creates its runtime
 * first and then sets the screen. A change of resolution, safe area or canvas state is checked
 * after a tick, because the components pick it up on a frame. Explicit setters and reactive values
 * are checked without one, because they must act at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/CanvasScaling.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {
namespace {

using engine::Screen;

struct ScaledCanvas {
    engine::Ref<engine::GameObject> object = ui::MakeUiObject("canvas");
    engine::Ref<ui::CanvasScaler> scaler;
    engine::Ref<CanvasScalerByScreenDPI> byDpi;
    ScaledCanvas() {
        object->AddComponent<ui::Canvas>();
        scaler = object->AddComponent<ui::CanvasScaler>();
        scaler->SetMode(ui::ScaleMode::ScaleWithScreenSize);
        // Neither 0 nor 1, so an expected match of 0 or 1 can only have been written by the
        // component added below.
        scaler->SetMatchWidthOrHeight(0.5f);
        byDpi = object->AddComponent<CanvasScalerByScreenDPI>(std::make_shared<CanvasScalerByScreenDPISettings>());
    }
};

// The expected sizes fit a factor of 1 + (inches - 7) / 8 on 2560 x 1440, never below 1. The
// 11-inch case gives 1 + 4/8 = 1.5, so 1440 x 2560 becomes 2160 x 3840 in portrait. At 6.44 inches
// the factor stays 1 instead of falling to 0.93. Match is 1 when the screen is wider in proportion
// than the reference, otherwise 0.
TEST(CanvasScalerByScreenDpiTests, ReferenceResolutionGrowsWithTheDiagonal) {
    struct Case {
        const char* screen;
        int width, height;
        float dpi, inches;
        Vector2 reference;
        float match;
    } cases[] = {
        {"6.44-inch phone", 1080, 2340, 400, 6.443f, {1440, 2560}, 0},     // 1080/2340 < 1440/2560
        {"9.70-inch tablet", 2048, 1536, 264, 9.697f, {3423.0f, 1925.5f}, 0},  // t = 0.3371; 4/3 < 16/9
        {"11-inch portrait tablet", 1320, 1760, 200, 11.0f, {2160, 3840}, 1},  // 3/4 > 9/16: match height
        {"15-inch at the maximum", 2400, 1800, 200, 15.0f, {5120, 2880}, 0},
        {"30-inch beyond it", 4800, 3600, 200, 30.0f, {9920, 5580}, 0},     // factor 3.875, not clamped
        {"wide landscape phone", 2960, 1440, 500, 6.584f, {2560, 1440}, 1}, // 2960/1440 > 16/9
    };
    for (const auto& c : cases) {
        testing::TestRuntime runtime;
        // Resolution and dpi are set before the canvas exists, so its first computation already
        // sees this case's screen.
        Screen::SetResolution(c.width, c.height);
        Screen::SetDpi(c.dpi);
        ScaledCanvas canvas;
        runtime.Tick();
        EXPECT_NEAR(CanvasScalerByScreenDPI::GetScreenInches(), c.inches, 0.005f) << c.screen;
        EXPECT_NEAR(canvas.scaler->ReferenceResolution().x, c.reference.x, 0.1f) << c.screen;
        EXPECT_NEAR(canvas.scaler->ReferenceResolution().y, c.reference.y, 0.1f) << c.screen;
        EXPECT_EQ(canvas.scaler->MatchWidthOrHeight(), c.match) << c.screen;
    }
}

TEST(CanvasScalerByScreenDpiTests, RecomputesOnRotationAndOnANewLocalScaleOnly) {
    testing::TestRuntime runtime;
    Screen::SetResolution(1080, 2340);
    Screen::SetDpi(400);
    ScaledCanvas canvas;
    runtime.Tick();
    // The component writes the reference only when something changed, so a value put in from
    // outside survives both the tick and the repeated scale of 1.
    canvas.scaler->SetReferenceResolution({1, 1});  // a mark: untouched while nothing changes
    runtime.Tick();
    canvas.byDpi->SetLocalReferenceResolutionScale(1);
    EXPECT_EQ(canvas.scaler->ReferenceResolution(), Vector2(1, 1)) << "the same scale does nothing";

    // The phone is under 7 inches, so its plain portrait reference of 1440 x 2560 is simply
    // halved. This also overwrites the mark.
    canvas.byDpi->SetLocalReferenceResolutionScale(0.5f);
    EXPECT_EQ(canvas.scaler->ReferenceResolution(), Vector2(720, 1280)) << "at once, without a frame";

    // The local scale of 0.5 must survive the rotation: 2560 x 1440 halved is 1280 x 720.
    Screen::SetResolution(2340, 1080);
    runtime.Tick();
    EXPECT_EQ(canvas.scaler->ReferenceResolution(), Vector2(1280, 720)) << "landscape reference after rotation";
    EXPECT_EQ(canvas.scaler->MatchWidthOrHeight(), 1) << "2340/1080 > 16/9";
}

TEST(CanvasScalerByScreenDpiTests, UnusableDpiCountsAs320AndIsReportedOncePerProcess) {
    testing::TestRuntime runtime;
    // The diagonal is 1600 pixels, which at the fallback of 320 dpi makes exactly 5 inches.
    Screen::SetResolution(1280, 960);
    // The report is once per process: another test in this process may have made it already.
    const bool reportedBefore = CanvasScalerByScreenDPI::UnknownScreenDpiReported();
    std::vector<float> reported;
    // Listening starts before the first canvas computes, otherwise the single report could be
    // missed.
    auto listening = CanvasScalerByScreenDPI::OnUnknownScreenDpi([&](float dpi) { reported.push_back(dpi); });
    Screen::SetDpi(0);
    ScaledCanvas first, second, third;
    runtime.Tick(2);
    EXPECT_TRUE(CanvasScalerByScreenDPI::UnknownScreenDpiReported());
    EXPECT_EQ(reported, reportedBefore ? std::vector<float>{} : std::vector<float>{0.0f})
        << "raised once, with the dpi reported, however many canvases compute";
    EXPECT_EQ(first.scaler->ReferenceResolution(), Vector2(2560, 1440)) << "5 inches: the plain reference";

    // Zero, negative and far too high values take the same fallback. Taken literally, 1200 dpi
    // would give 1.33 inches.
    for (float dpi : {0.0f, -1.0f, 1200.0f}) {
        Screen::SetDpi(dpi);
        EXPECT_NEAR(CanvasScalerByScreenDPI::GetScreenInches(), 5.0f, 1e-4) << dpi << " dpi";
    }
    EXPECT_LE(reported.size(), 1u);
}

// The flag combines the canvas's own state, that of the canvases around it and whether the object
// is active. It is fetched once and must follow later changes.
TEST(CanvasObservableTests, EnclosingDisabledCanvasMakesTheFlagFalse) {
    testing::TestRuntime runtime;
    auto outer = ui::MakeUiObject("outer");
    auto outerCanvas = outer->AddComponent<ui::Canvas>();
    AddCanvasObservable(*outer);
    auto inner = ui::MakeUiObject("inner", &ui::RectOf(*outer));
    inner->AddComponent<ui::Canvas>();
    auto flag = AddCanvasObservable(*inner)->IsEnabled();
    runtime.Tick();
    EXPECT_TRUE(flag.Value());
    outerCanvas->SetEnabled(false);
    runtime.Tick();
    EXPECT_FALSE(flag.Value()) << "the inner canvas is itself enabled";
    // The outer canvas is enabled again first, so the inactive inner object is the one remaining
    // reason for a false flag.
    outerCanvas->SetEnabled(true);
    inner->SetActive(false);
    runtime.Tick();
    EXPECT_FALSE(flag.Value()) << "an inactive object counts as not shown";
}

class SafeAreaTest : public ::testing::Test {
protected:
    SafeAreaTest() {
        Screen::SetResolution(1080, 2340);
        canvas->AddComponent<ui::Canvas>();
    }
    // Declared before the canvas object, so the runtime is constructed first and destroyed last.
    testing::TestRuntime runtime;
    engine::Ref<engine::GameObject> canvas = ui::MakeUiObject("canvas");
};

TEST_F(SafeAreaTest, FillsCoverTheStripsOutsideTheSafeArea) {
    std::vector<std::string> lines;
    auto logging = Log::OnMessage([&](const LogMessage& m) { lines.push_back(m.text); });
    // The rectangle is x, y, width, height with y counted from the bottom. The lower edge is 117 /
    // 2340 = 0.05 and the upper one (117 + 2106) / 2340 = 0.95. The anchors are checked without a
    // tick, since adding a fill applies them.
    Screen::SetSafeArea({0, 117, 1080, 2106});  // a notch of 117 px at the top and a home indicator
    auto top = ui::MakeUiObject("top", &ui::RectOf(*canvas));
    top->AddComponent<SafeAreaTopFill>();
    auto bottom = ui::MakeUiObject("bottom", &ui::RectOf(*canvas));
    bottom->AddComponent<SafeAreaBottomFill>();
    EXPECT_EQ(ui::RectOf(*top).AnchorMin().x, 0);
    EXPECT_FLOAT_EQ(ui::RectOf(*top).AnchorMin().y, 0.95f);
    EXPECT_EQ(ui::RectOf(*top).AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(ui::RectOf(*bottom).AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(ui::RectOf(*bottom).AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(ui::RectOf(*bottom).AnchorMax().y, 0.05f);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" => 0.00,0.05 : 1.00,0.95"), std::string::npos) << lines.back();

    Screen::SetSafeArea({0, 0, 1080, 2340});  // no notch
    runtime.Tick();
    EXPECT_EQ(ui::RectOf(*top).AnchorMin().y, 1) << "the top strip has no height";
    EXPECT_EQ(ui::RectOf(*bottom).AnchorMax().y, 0);

    // Both values change before the tick, so they are applied together: (54 + 972) / 1080 = 0.95.
    // The top anchor stood at 1 before, so the old value cannot pass.
    Screen::SetResolution(2340, 1080);
    Screen::SetSafeArea({0, 54, 2340, 972});
    runtime.Tick();
    EXPECT_FLOAT_EQ(ui::RectOf(*top).AnchorMin().y, 0.95f) << "a rotation applies again";
}

TEST_F(SafeAreaTest, FillWithoutARectangleDestroysItsObject) {
    std::vector<std::string> errors;
    auto logging = Log::OnMessage([&](const LogMessage& m) {
        if (m.level == LogLevel::Error) errors.push_back(m.text);
    });
    // A plain object has no RectTransform. The reference turns false once the object is destroyed,
    // and the list comparison also rules out a second error.
    auto plain = engine::GameObject::Create("plain");
    plain->AddComponent<SafeAreaTopFill>();
    runtime.Tick();
    EXPECT_FALSE(plain) << "destroyed";
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot apply safe area - no RectTransform found on plain"});
}

TEST_F(SafeAreaTest, FillFollowsItsParentCanvas) {
    auto flag = AddCanvasObservable(*canvas);
    auto top = ui::MakeUiObject("top", &ui::RectOf(*canvas));
    top->AddComponent<SafeAreaTopFill>(flag.Get());
    runtime.Tick();
    EXPECT_TRUE(top->ActiveSelf());
    canvas->GetComponent<ui::Canvas>()->SetEnabled(false);
    runtime.Tick(2);
    EXPECT_FALSE(top->ActiveSelf());
    // The fill has switched its own object off, so it must keep listening while inactive or it
    // could never come back.
    canvas->GetComponent<ui::Canvas>()->SetEnabled(true);
    runtime.Tick(2);
    EXPECT_TRUE(top->ActiveSelf());
}

TEST_F(SafeAreaTest, BottomOffsetFollowsTheNavigationBarAndFillScreenTheScreen) {
    rx::ReactiveProperty<bool> barActive{true};
    rx::ReactiveProperty<float> barHeight{0.0f};
    auto panel = ui::MakeUiObject("panel", &ui::RectOf(*canvas));
    ui::RectOf(*panel).Stretch();
    // The left offset of 12 is a mark: the component may change the bottom offset but must keep x.
    ui::RectOf(*panel).SetOffsetMin({12, 0});
    panel->AddComponent<NavigationMenuBottomOffset>(barActive, barHeight);
    runtime.Tick();
    barHeight.SetValue(180);
    EXPECT_EQ(ui::RectOf(*panel).OffsetMin(), Vector2(12, 180));
    barActive.SetValue(false);
    EXPECT_EQ(ui::RectOf(*panel).OffsetMin(), Vector2(12, 0));
    barHeight.SetValue(200);
    EXPECT_EQ(ui::RectOf(*panel).OffsetMin().y, 0) << "a hidden bar takes no room whatever its height";

    auto full = ui::MakeUiObject("full", &ui::RectOf(*canvas));
    full->AddComponent<UIFillScreen>();
    runtime.Tick();
    EXPECT_EQ(ui::RectOf(*full).Size(), Vector2(1080, 2340));
    Screen::SetResolution(2340, 1080);
    runtime.Tick();
    EXPECT_EQ(ui::RectOf(*full).Size(), Vector2(2340, 1080));
}

}  // namespace
}  // namespace korvan::app
