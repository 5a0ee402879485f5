/*
 * Checks the conversion between centimetres and pixels, and the screen density it starts from.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/utils/PhysicalSizeCalculator.h"
#include "core/utils/ScreenDpiProvider.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"

using namespace korvan;

TEST(PhysicalSizeCalculator, ConvertsAtTheScreenDensityReadWhenMade) {
    engine::RuntimeSettings settings;
    settings.screenDpi = 254.0f;
    engine::Runtime runtime(settings);
    const ScreenDpiProvider dpi;
    const PhysicalSizeCalculator calculator(dpi);
    // 254 dots per inch divided by 2.54 cm per inch is 100 pixels per centimetre, so 250 pixels
    // are 2.5 cm.
    EXPECT_FLOAT_EQ(calculator.CentimetersToPixels(1), 100);
    EXPECT_FLOAT_EQ(calculator.PixelsToCentimeters(250), 2.5f);

    engine::Screen::SetDpi(508.0f);
    // The existing calculator keeps its density; only one made after the change uses 508 / 2.54 =
    // 200.
    EXPECT_FLOAT_EQ(calculator.CentimetersToPixels(1), 100);
    EXPECT_FLOAT_EQ(PhysicalSizeCalculator(dpi).CentimetersToPixels(1), 200);
}

TEST(ScreenDpiProvider, FallsBackTo96WithoutADensity) {
    engine::Runtime runtime;
    const ScreenDpiProvider dpi;
    // NaN is tested separately because it compares false with everything, so a plain "zero or
    // less" check would let it through.
    for (float reported : {0.0f, -1.0f, std::nanf("")}) {
        engine::Screen::SetDpi(reported);
        EXPECT_EQ(dpi.GetScreenDpi(), 96.0f) << reported;
    }
    engine::Screen::SetDpi(401.0f);
    EXPECT_EQ(dpi.GetScreenDpi(), 401.0f);
}
