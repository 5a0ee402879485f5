#pragma once
// DetailPageSettings: the editor-set look of the space detail pages that the app shell reads.
// Bound once for the whole app; the browsing pages add their own fields.

#include "platform/tween/Ease.h"

namespace korvan::app {

struct DetailPageSettings {
    float VideoFadeTime = 0.5f;                          // seconds a page video takes to fade in or out
    tween::Ease VideoFadeEase = tween::Ease::InOutQuad;  // the curve of that fade
};

}  // namespace korvan::app
