#pragma once
// Easing curves: the standard in, out and in-out forms, numbered as scripts number them.

namespace korvan::tween {

// Linear is 1; each family has in = n, out = n + 1, in-out = n + 2. Scripts accept 1..31; the
// flash forms are for code only.
enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// Whether `value` names one of the script eases (1..31).
bool IsScriptEase(int value);

// The eased fraction of `t` in [0, 1]. Elastic and back overshoot; `overshoot` is the back
// curves' overshoot and the flash curves' number of flashes, `period` the elastic period (0: the
// curve's usual one). Unset eases as Linear.
float Evaluate(Ease ease, float t, float overshoot = 1.70158f, float period = 0.0f);

}  // namespace korvan::tween
