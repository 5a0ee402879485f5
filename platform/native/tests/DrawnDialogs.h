#pragma once
// What the tests of the drawn dialogs do to them: probe what a point hits, click, press back.

#include <string>

#include "platform/engine/Input.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace korvan::native::tests {

// The name of the topmost graphic's object under a screen point, or "".
inline std::string HitAt(Vector2 point) {
    auto hits = ui::UiSystem::Current().RaycastAll(point);
    return hits.empty() ? "" : hits.front().graphic->GetGameObject().Name();
}

// A tap at a screen point, and the frames for the click to act.
inline void Click(testing::TestRuntime& runtime, Vector2 point) {
    engine::Input::InjectTouchDown(0, point);
    runtime.Tick();
    engine::Input::InjectTouchUp(0, point);
    runtime.Tick(2);
}

inline void PressBack(testing::TestRuntime& runtime) {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    runtime.Tick();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    runtime.Tick();
}

}  // namespace korvan::native::tests
