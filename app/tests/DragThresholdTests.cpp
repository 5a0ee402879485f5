/*
 * Checks how a drag threshold given in centimetres becomes pixels for the event system, from the
 * bare formula up to real touches. A manager holds temporary overrides, and a component passes the
 * winning one on to the event system as soon as it changes. Components get one tick after they are
 * added before their first threshold is read.
 */
#include <gtest/gtest.h>

#include "app/utils/ui/PhysicalDragThreshold.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {
namespace {

engine::RuntimeSettings Dpi(float dpi) {
    engine::RuntimeSettings settings;
    settings.screenWidth = 400;
    settings.screenHeight = 400;
    settings.screenDpi = dpi;
    return settings;
}

// Pixels are dpi * cm / 2.54, rounded to the nearest whole number and raised to at least 10. For
// example 460 * 0.5 / 2.54 = 90.55 gives 91.
TEST(DragThresholdTests, PixelsFromDpiAndCentimetres) {
    struct Case { float dpi, cm; int pixels; } cases[] = {
        {460, 0.2f, 36},    // 36.22
        {96, 0.2f, 10},     // 7.56, then the minimum
        {460, 0, 10},
        {460, -1, 10},
        {254, 0.125f, 12},  // 12.5: halves go to the even neighbour
        {254, 0.135f, 14},  // 13.5
        {460, 0.5f, 91},
    };
    for (auto& c : cases) EXPECT_EQ(PhysicalDragThreshold::PixelsFor(c.dpi, c.cm), c.pixels) << c.dpi << " " << c.cm;
}

TEST(DragThresholdTests, UnknownDpiCountsAsNinetySix) {
    testing::TestRuntime runtime(Dpi(0));
    auto object = engine::GameObject::Create("events");
    auto events = object->AddComponent<ui::EventSystem>();
    // No event system is passed in, and the threshold still reaches the one on the same object.
    object->AddComponent<PhysicalDragThreshold>(nullptr, 1.0f);
    runtime.Tick();
    EXPECT_EQ(events->PixelDragThreshold(), 38);  // 96 / 2.54 = 37.8
}

TEST(DragThresholdTests, TheLargestOverrideWinsUntilDisposed) {
    testing::TestRuntime runtime(Dpi(460));
    auto manager = std::make_shared<PhysicalDragThresholdManager>();
    // No override is an empty optional, which differs from an override of 0: empty gives the
    // default 36 pixels, 0 gives the minimum of 10.
    EXPECT_FALSE(manager->ThresholdInCm().Value().has_value());
    auto object = engine::GameObject::Create("events");
    auto events = object->AddComponent<ui::EventSystem>();
    object->AddComponent<EventSystemPhysicalDragThreshold>(manager);
    runtime.Tick();
    EXPECT_EQ(events->PixelDragThreshold(), 36);

    auto small = manager->OverrideThresholdInCm(0.3f);
    auto large = manager->OverrideThresholdInCm(0.5f);
    EXPECT_EQ(manager->ThresholdInCm().Value(), 0.5f);
    EXPECT_EQ(events->PixelDragThreshold(), 91);
    large->Dispose();
    // Disposing twice must be harmless: the second call may not take away the smaller override,
    // which gives 460 * 0.3 / 2.54 = 54 pixels.
    large->Dispose();
    EXPECT_EQ(manager->ThresholdInCm().Value(), 0.3f);
    EXPECT_EQ(events->PixelDragThreshold(), 54);
    small->Dispose();
    EXPECT_FALSE(manager->ThresholdInCm().Value().has_value());
    EXPECT_EQ(events->PixelDragThreshold(), 36);

    auto zero = manager->OverrideThresholdInCm(0);  // still an override
    EXPECT_EQ(events->PixelDragThreshold(), 10);
    zero->Dispose();
    // A negative override is stored as 0, not ignored, so the minimum applies instead of the
    // default.
    auto negative = manager->OverrideThresholdInCm(-2);
    EXPECT_EQ(manager->ThresholdInCm().Value(), 0.0f);
    EXPECT_EQ(events->PixelDragThreshold(), 10);
}

// A global counter shared with the component below. The test sets it to zero before the first
// touch.
int begun = 0;
class DragCounter final : public engine::Component, public ui::IDragHandler, public ui::IBeginDragHandler {
public:
    void OnBeginDrag(ui::PointerEventData&) override { ++begun; }
    void OnDrag(ui::PointerEventData&) override {}
};

TEST(DragThresholdTests, At460DpiADragBeginsAt36PixelsNot35) {
    testing::TestRuntime runtime(Dpi(460));
    auto canvas = ui::MakeUiObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    auto surface = ui::MakeUiObject("surface", &ui::RectOf(*canvas));
    ui::RectOf(*surface).Stretch();
    surface->AddComponent<ui::Image>();
    surface->AddComponent<DragCounter>();
    auto events = engine::GameObject::Create("events");
    events->AddComponent<ui::EventSystem>();
    events->AddComponent<PhysicalDragThreshold>();
    runtime.Tick();
    begun = 0;
    engine::Input::InjectTouchDown(0, {100, 100});
    runtime.Tick();
    engine::Input::InjectTouchMove(0, {100, 135});
    runtime.Tick();
    EXPECT_EQ(begun, 0);
    // The distance counts from where the finger went down. This move adds one pixel, but the total
    // is now 36, and reaching the threshold is enough to begin.
    engine::Input::InjectTouchMove(0, {100, 136});
    runtime.Tick();
    EXPECT_EQ(begun, 1);
}

}  // namespace
}  // namespace korvan::app
