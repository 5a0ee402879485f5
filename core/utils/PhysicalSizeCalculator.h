#pragma once
// Centimetres to pixels and back at the screen density read once, when the calculator is made.
// Immutable; any thread.

#include "core/utils/IPhysicalSizeCalculator.h"
#include "core/utils/IScreenDpiProvider.h"

namespace korvan {

class PhysicalSizeCalculator : public IPhysicalSizeCalculator {
public:
    explicit PhysicalSizeCalculator(const IScreenDpiProvider& dpiProvider)
        : pixelsPerCm_(dpiProvider.GetScreenDpi() / 2.54f) {}

    float CentimetersToPixels(float centimeters) const override { return centimeters * pixelsPerCm_; }
    float PixelsToCentimeters(float pixels) const override { return pixels / pixelsPerCm_; }

private:
    float pixelsPerCm_;
};

}  // namespace korvan
