#pragma once
// Conversion between physical lengths on the screen and pixels.

namespace korvan {

class IPhysicalSizeCalculator {
public:
    virtual ~IPhysicalSizeCalculator() = default;
    virtual float CentimetersToPixels(float centimeters) const = 0;
    virtual float PixelsToCentimeters(float pixels) const = 0;
};

}  // namespace korvan
