/*
 * Checks that injected touches, keys and text show up in Input one frame at a time. What a test
 * injects is read back after a runtime.Tick(), which makes the queued input current and moves each
 * phase on. Input and Application are static, so a test first builds its own TestRuntime for them
 * to work on.
 */
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine {
namespace {

TEST(InputTests, TouchesMoveThroughTheirPhasesFrameByFrame) {
    testing::TestRuntime runtime;
    std::vector<std::pair<TouchPhase, Vector2>> seen;
    auto hook = Input::OnInputPhase([&] {
        // Runs on each of the five ticks but adds an entry only while a touch exists, so the last
        // tick adds none and four remain. The deltas are steps since the previous frame: (14, 13)
        // - (10, 10) = (4, 3).
        for (auto& t : Input::Touches()) seen.emplace_back(t.phase, t.deltaPosition);
    });
    Input::InjectTouchDown(0, {10, 10});
    runtime.Tick();
    Input::InjectTouchMove(0, {14, 13});
    runtime.Tick();
    runtime.Tick();
    Input::InjectTouchUp(0, {20, 13});
    runtime.Tick();
    runtime.Tick();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, TouchPhase::Began);
    EXPECT_EQ(seen[1], std::make_pair(TouchPhase::Moved, Vector2(4, 3)));
    EXPECT_EQ(seen[2].first, TouchPhase::Stationary);
    EXPECT_EQ(seen[3], std::make_pair(TouchPhase::Ended, Vector2(6, 0)));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTests, ATapWithinOneFrameIsPressedThenLifted) {
    testing::TestRuntime runtime;
    Input::InjectTouchDown(3, {5, 5});
    // Down and up both arrive before the first Tick. They are spread over two frames so that a
    // quick tap is still seen. The 3 is the touch's id, while GetTouch takes an index.
    Input::InjectTouchUp(3, {5, 5});
    runtime.Tick();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    runtime.Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runtime.Tick();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTests, KeysAndTextHoldForOneFrame) {
    testing::TestRuntime runtime;
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectText("h\xC3\xA9");
    runtime.Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9");
    Input::InjectKey(KeyCode::Escape, false);
    runtime.Tick();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::InputString(), "");
}

TEST(InputTests, PlatformIsSettablePerRuntime) {
    {
        testing::TestRuntime runtime;
        Application::SetPlatform(RuntimePlatform::Android);
        EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
    }
    // The first runtime ended with its block, and its Android setting did not carry over.
    testing::TestRuntime next;
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
}

}  // namespace
}  // namespace korvan::engine
