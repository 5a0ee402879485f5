/*
 * Keeps the process-wide lighting settings in one function-local static that the accessors read
 * and replace without converting anything already stored, and maps colours between gamma and
 * linear with the two-piece sRGB curves.
 */
#include "platform/render/Lightmaps.h"

#include <cmath>

namespace korvan::render {

namespace {

struct LightingState {
    ColorSpace colorSpace = ColorSpace::Linear;
    std::vector<LightmapData> lightmaps;
    LightmapsMode mode = LightmapsMode::NonDirectional;
};

// Built on the first call, so static initialisers elsewhere can use it in any order.
LightingState& State() {
    static LightingState state;
    return state;
}

// For example 0.5 takes the power branch and gives about 0.214. Nothing is clamped, so values
// above 1 stay above 1.
float ToLinear(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float value) {
    // Negative input ends at 0 here, whereas ToLinear keeps its sign.
    if (value <= 0.0f) return 0.0f;
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

ColorSpace ActiveColorSpace() { return State().colorSpace; }
void SetActiveColorSpace(ColorSpace space) { State().colorSpace = space; }

Color GammaToLinear(const Color& color) { return {ToLinear(color.r), ToLinear(color.g), ToLinear(color.b), color.a}; }
Color LinearToGamma(const Color& color) { return {ToGamma(color.r), ToGamma(color.g), ToGamma(color.b), color.a}; }

const std::vector<LightmapData>& LightmapSettings::Lightmaps() { return State().lightmaps; }
void LightmapSettings::SetLightmaps(std::vector<LightmapData> lightmaps) { State().lightmaps = std::move(lightmaps); }
LightmapsMode LightmapSettings::Mode() { return State().mode; }
void LightmapSettings::SetMode(LightmapsMode mode) { State().mode = mode; }

}  // namespace korvan::render
