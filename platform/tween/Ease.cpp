/*
 * Maps a tween's progress from 0 to 1 onto an eased value. `Evaluate` clamps the progress, then
 * picks a formula by curve; the bounce, elastic and flash families share helpers. Many Out curves
 * are the In curve turned around, and InOut curves join two halves at 0.5. Results can leave the 0
 * to 1 range for the back and elastic curves.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvan::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each moved to its own centre and raised so that neighbours
// meet. At t = 0.5 the second applies: t becomes about -0.045 and the result is 0.0156 + 0.75 =
// 0.7656.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // The formula leaves a small remainder near 2^-10 at the start, so the ends are returned
    // exactly.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float p = period > 0 ? period : 0.3f;
    // A quarter period of shift puts the sine at -1 when t reaches 1, so the curve arrives at 1.
    const float s = p / 4.0f;
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}

// A triangle wave of `count` swings between 0 and 1 (an odd count ends at 1, an even one back at
// 0). `direction` shapes its height: 0 flat, -1 growing towards the end, +1 fading towards it.
float Flash(float t, float count, int direction) {
    // Fractions round up, so 2.5 gives three swings, and there is at least one.
    const int steps = std::max(1, static_cast<int>(std::ceil(count)));
    const float position = t * steps;
    // At t = 1 the position equals `steps`; holding it to the last swing makes `local` 1 and gives
    // the proper end value.
    const int step = std::min(steps - 1, static_cast<int>(position));
    const float local = position - step;
    const float wave = (step % 2 == 0) ? local : 1.0f - local;
    if (direction == 0 || t >= 1.0f) return wave;
    const float height = direction < 0 ? t : 1.0f - t;
    // With three swings fading out, t = 0.5 gives wave 0.5, height 0.5 and rest 0.5, hence 0.25 +
    // 0.25 = 0.5. Near the end the wave vanishes and the rest carries the value to 1.
    const float rest = steps % 2 == 1 ? 1.0f - height : 0.0f;  // the level the swings settle towards
    return wave * height + rest * t;
}

}  // namespace

bool IsScriptEase(int value) { return value >= 1 && value <= 31; }

float Evaluate(Ease ease, float t, float overshoot, float period) {
    // Also keeps the square roots of the circular curves from going negative.
    t = std::clamp(t, 0.0f, 1.0f);
    // The flash curves read this same number as their count of swings.
    const float s = overshoot;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = t - 1.0f; return u * u * u + 1.0f; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { float u = t - 1.0f; return 1.0f - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { float u = t - 1.0f; return u * u * u * u * u + 1.0f; }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        // 2^-10 is not quite 0, so the start is set by hand; OutExpo does the same at its end.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: { float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic: return InElastic(t, period);
        // Mirrors both time and value, so the swinging comes after the arrival instead of before
        // the start.
        case Ease::OutElastic: return 1.0f - InElastic(1.0f - t, period);
        case Ease::InOutElastic:
            // Each half runs the whole curve at double speed and half height, with a longer
            // default period than the single curves.
            return t < 0.5f ? 0.5f * InElastic(2.0f * t, period > 0 ? period : 0.45f)
                            : 1.0f - 0.5f * InElastic(2.0f - 2.0f * t, period > 0 ? period : 0.45f);
        // Dips below 0 first: with s = 1.7, t = 0.5 gives 0.25 × (1.35 - 1.7) = -0.0875.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: { float u = t - 1.0f; return u * u * ((s + 1.0f) * u + s) + 1.0f; }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            if (t < 0.5f) { float u = 2.0f * t; return 0.5f * (u * u * ((k + 1.0f) * u - k)); }
            float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash: return Flash(t, s, 0);
        case Ease::InFlash: return Flash(t, s, -1);
        case Ease::OutFlash: return Flash(t, s, 1);
        // At 0.5 both directions have height 0.5, so the halves meet without a jump.
        case Ease::InOutFlash: return t < 0.5f ? Flash(t, s, -1) : Flash(t, s, 1);
    }
    // Values outside the listed curves fall back to linear.
    return t;
}

}  // namespace korvan::tween
