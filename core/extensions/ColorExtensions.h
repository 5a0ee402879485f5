/*
 * Returns a colour with one channel swapped. The colour is taken by value, so the parameter is the
 * working copy: the caller's colour stays as it was and calls can be nested to change several
 * channels. Channel values are stored without clamping.
 */
#pragma once
// A colour with one channel replaced, for float and 8-bit colours. Pure, any thread.

#include <cstdint>

#include "platform/engine/Math.h"

namespace korvan {

struct ColorExtensions {
    static Color WithR(Color color, float r) {
        color.r = r;
        return color;
    }
    static Color WithG(Color color, float g) {
        color.g = g;
        return color;
    }
    static Color WithB(Color color, float b) {
        color.b = b;
        return color;
    }
    static Color WithA(Color color, float a) {
        color.a = a;
        return color;
    }
    // An integer above 255 wraps when converted to uint8_t, so 256 arrives as 0.
    static Color32 WithR(Color32 color, uint8_t r) {
        color.r = r;
        return color;
    }
    static Color32 WithG(Color32 color, uint8_t g) {
        color.g = g;
        return color;
    }
    static Color32 WithB(Color32 color, uint8_t b) {
        color.b = b;
        return color;
    }
    static Color32 WithA(Color32 color, uint8_t a) {
        color.a = a;
        return color;
    }
};

}  // namespace korvan
