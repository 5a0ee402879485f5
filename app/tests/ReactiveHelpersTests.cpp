/*
 * Tests three independent helpers: a dictionary lookup over several keys, the binding of a button
 * to a command, and the transfer of settings to a tween. Each test builds its own state, so their
 * order doesn't matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/utils/ReactiveHelpers.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/RectTransform.h"

namespace korvan::app {
namespace {

TEST(ReactiveHelpersTests, TryGetValueTakesTheFirstKeyPresent) {
    struct Case { std::map<std::string, int> dict; std::initializer_list<std::string> keys; bool found; int value; };
    const Case cases[] = {
        {{{"b", 2}}, {"a", "b"}, true, 2},
        {{{"a", 1}, {"b", 2}}, {"a", "b"}, true, 1},
        {{{"c", 3}}, {"a", "b"}, false, 0},
        {{{"a", 1}}, {}, false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, so the 0 expected for a miss proves that the helper overwrites the output
        // even when it finds nothing.
        int value = -1;
        EXPECT_EQ(TryGetValue(c.dict, value, c.keys), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ReactiveHelpersTests, BoundButtonFollowsTheCommand) {
    testing::TestRuntime runtime;
    rx::ReactiveProperty<bool> can(false);
    rx::ReactiveCommand<int> command(can, false);
    std::vector<int> executed;
    auto listening = command.Subscribe([&](const int& v) { executed.push_back(v); });
    auto button = ui::MakeUiObject("button")->AddComponent<ui::Button>();
    int parameter = 1;
    // The parameter comes from a function that is called at each press, so the 7 assigned later is
    // sent and not the 1 of binding time.
    auto binding = BindTo<int>(command, *button, [&] { return parameter; });
    EXPECT_FALSE(button->Interactable());
    button->Press();
    EXPECT_TRUE(executed.empty());
    can.SetValue(true);
    EXPECT_TRUE(button->Interactable());  // without a click
    parameter = 7;
    button->Press();
    EXPECT_EQ(executed, std::vector<int>{7});
    // Disposing cuts the link without resetting the button: it stays interactable although the
    // command turns off next.
    binding->Dispose();
    can.SetValue(false);
    EXPECT_TRUE(button->Interactable());  // as it last was
    button->Press();
    EXPECT_EQ(executed, std::vector<int>{7});
}

TEST(ReactiveHelpersTests, SetSettingsAppliesDelayAndEaseOnly) {
    testing::TestRuntime runtime;
    TweenSettings settings;
    EXPECT_EQ(settings.Ease, tween::Ease::InOutQuad);
    EXPECT_EQ(settings.Duration, 1);
    settings.Delay = 0.4f;
    settings.Ease = tween::Ease::OutBounce;
    settings.Duration = 9;
    float v = 0;
    auto t = tween::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1, 2);
    // The helper returns the very tween it was given, which allows chained calls.
    EXPECT_EQ(&SetSettings(*t, settings), t.get());
    EXPECT_FLOAT_EQ(t->Delay(), 0.4f);
    EXPECT_EQ(t->GetEase(), tween::Ease::OutBounce);
    // The 9 in the settings is ignored; the tween keeps the 2 it was created with.
    EXPECT_EQ(t->Duration(), 2);
}

}  // namespace
}  // namespace korvan::app
