/*
 * Checks how the keyboard's height is measured on each platform and how a layout spacer follows
 * it, with a fake in place of the Android bridge. The measurement tests call the static function
 * directly, while the spacer tests put components on UI objects and either pass heights in or let
 * frames poll them. Platform, editor flag, keyboard area and bound bridge are set through static
 * calls, so the order of those lines decides which source a measurement uses. The last test covers
 * the Android input-field fix, which asks the same bridge for the SDK level.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ui/AndroidBridge.h"
#include "app/ui/MobileKeyboardHeight.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {
namespace {

// Stands in for the Java side. Its fields are changed in the middle of a test to select the next
// answer.
struct FakeBridge final : IAndroidBridge {
    int calls = 0;
    int sdk = 30;
    bool view = true;
    bool fail = false;
    int dialog = 120, frame = 1500;
    int Count() {
        // Counted before the throw, so a failing call still shows up as an attempt.
        ++calls;
        if (fail) throw std::runtime_error("no bridge");
        return 0;
    }
    // The comma operator runs Count first, drops its 0 and returns the field, so counting and
    // failing work alike for all four queries.
    int SdkInt() override { return Count(), sdk; }
    bool HasPlayerView() override { return Count(), view; }
    int SoftInputDialogHeight() override { return Count(), dialog; }
    int VisibleDisplayFrameHeight() override { return Count(), frame; }
};

struct KeyboardHeightTests : ::testing::Test {
    // The lambda is called on the spot, so the runtime starts with a 1080 by 2400 screen. The
    // expected heights below depend on that 2400.
    testing::TestRuntime runtime{[] {
        engine::RuntimeSettings s;
        s.screenWidth = 1080;
        s.screenHeight = 2400;
        return s;
    }()};
    std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>();
    // The binding is static and would carry over into later tests, so the destructor clears it.
    KeyboardHeightTests() { AndroidBridge::Bind(bridge); }
    ~KeyboardHeightTests() override { AndroidBridge::Bind(nullptr); }
};

TEST_F(KeyboardHeightTests, MeasurementPerPlatform) {
    engine::TouchScreenKeyboard::SetArea({0, 0, 1080, 700.5f});
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(false), 700);  // halves to even
    engine::TouchScreenKeyboard::SetArea({0, 0, 1080, 2400});
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(false), 0);  // as high as the display
    EXPECT_EQ(bridge->calls, 0);                                   // not Android: no bridge

    engine::Application::SetIsEditor(true);
    // The area still has the full display height, which gave 0 just above, so 500 and 400 show
    // that the editor doesn't use it.
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(true), 500);
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(false), 400);
    engine::Application::SetIsEditor(false);

    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::TouchScreenKeyboard::SetArea({0, 0, 1080, 650});
    // The flag decides whether the dialog's height is added: 2400 - 1500 = 900 pixels are covered,
    // and 120 more make 1020. The area of 650 differs from both, so a fallback would be noticed.
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(true), 120 + 2400 - 1500);
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(false), 900);
    bridge->frame = 2400;  // nothing covered: the fallback
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(false), 650);
    // The frame goes back to 1500, which would give 1020 with a view, so the missing view alone
    // causes the fallback to 650.
    bridge->view = false;
    bridge->frame = 1500;
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(true), 650);
    // The exception from the bridge must not reach the caller; the keyboard area answers instead.
    bridge->fail = true;
    EXPECT_EQ(MobileKeyboardHeight::GetKeyboardHeight(true), 650);
}

TEST_F(KeyboardHeightTests, SpacerHeightFollowsTheKeyboard) {
    auto root = ui::MakeUiObject("root");
    ui::RectOf(*root).SetSizeDelta({1080, 1600});
    auto spacerObject = ui::MakeUiObject("spacer", &ui::RectOf(*root));
    auto spacer = spacerObject->AddComponent<ui::LayoutElement>();
    auto form = ui::MakeUiObject("form", &ui::RectOf(*root));
    MobileKeyboardHeight::Settings settings;
    settings.layoutElement = spacer.Get();
    settings.screenHeightRef = &ui::RectOf(*root);
    settings.heightOffset = 10;
    auto height = form->AddComponent<MobileKeyboardHeight>(settings);
    // Screen pixels are scaled to the reference rect: 800 of 2400 is a third, and a third of 1600
    // is 533.33. The offset of 10 is added after scaling.
    height->UpdateHeight(800);
    EXPECT_NEAR(spacer->MinHeight(), 533.33f + 10, 0.01f);
    EXPECT_TRUE(spacerObject->ActiveSelf());
    // Zero means no keyboard: the offset is left out, and the spacer is switched off so that it
    // takes no room in the layout.
    height->UpdateHeight(0);
    EXPECT_EQ(spacer->MinHeight(), 0);
    EXPECT_FALSE(spacerObject->ActiveSelf());
}

TEST_F(KeyboardHeightTests, CompositeFormKeepsTheSpacerUpWhileMovingBetweenFields) {
    auto root = ui::MakeUiObject("root");
    ui::RectOf(*root).SetSizeDelta({1080, 2400});
    auto spacerObject = ui::MakeUiObject("spacer", &ui::RectOf(*root));
    auto spacer = spacerObject->AddComponent<ui::LayoutElement>();
    spacer->SetMinHeight(77);  // as authored
    auto first = ui::MakeUiObject("first", &ui::RectOf(*root))->AddComponent<ui::InputField>();
    auto second = ui::MakeUiObject("second", &ui::RectOf(*root))->AddComponent<ui::InputField>();
    auto form = ui::MakeUiObject("form", &ui::RectOf(*root));
    auto selectable = form->AddComponent<MobileKeyboardHeightSelectable_InputField_Composite>(
        std::vector<ui::InputField*>{first.Get(), second.Get()});
    MobileKeyboardHeight::Settings settings;
    settings.layoutElement = spacer.Get();
    settings.selectable = selectable.Get();
    // The reference is as high as the screen, so the scale is 1 and the spacer should equal the
    // keyboard area exactly.
    settings.screenHeightRef = &ui::RectOf(*root);
    form->AddComponent<MobileKeyboardHeight>(settings);
    engine::TouchScreenKeyboard::SetArea({0, 0, 1080, 900});
    runtime.Tick(2);
    // The area is already 900, but no field has been selected, so the authored height must survive
    // the frames.
    EXPECT_EQ(spacer->MinHeight(), 77);  // no event yet

    first->OnSelect();
    runtime.Tick();
    EXPECT_FLOAT_EQ(spacer->MinHeight(), 900);
    // No tick runs between the deselect and the next select, so the form still counts as selected
    // at the next frame and the spacer stays up.
    first->OnDeselect();
    second->OnSelect();
    engine::TouchScreenKeyboard::SetArea({0, 0, 1080, 1000});
    runtime.Tick();
    EXPECT_FLOAT_EQ(spacer->MinHeight(), 1000);  // polled each frame
    EXPECT_TRUE(spacerObject->ActiveSelf());
    // The area still reports 1000 here; losing the last selected field is enough to take the
    // spacer away.
    second->OnDeselect();
    runtime.Tick();
    EXPECT_FALSE(spacerObject->ActiveSelf());
}

TEST_F(KeyboardHeightTests, AndroidInputFixRunsOnAndroidOnly) {
    auto desktop = engine::GameObject::Create("desktop");
    auto field = desktop->AddComponent<ui::InputField>();
    field->SetHideMobileInput(true);
    // Added after the field and its flag are in place, because the fix does its work while being
    // added: the results are read without a tick.
    desktop->AddComponent<InputFieldDisableHideMobileInputAndroid11>();
    EXPECT_TRUE(field->HideMobileInput());
    EXPECT_EQ(bridge->calls, 0);

    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The boundary lies between the two: SDK 29 keeps the input hidden, 30 turns the setting off.
    for (auto [sdk, hidden] : {std::pair{29, true}, {30, false}}) {
        bridge->sdk = sdk;
        auto phone = engine::GameObject::Create("phone");
        auto f = phone->AddComponent<ui::InputField>();
        f->SetHideMobileInput(true);
        phone->AddComponent<InputFieldDisableHideMobileInputAndroid11>();
        EXPECT_EQ(f->HideMobileInput(), hidden) << sdk;
    }
    bridge->fail = true;  // a failing bridge is logged, not thrown at the field
    auto phone = engine::GameObject::Create("failing");
    phone->AddComponent<ui::InputField>();
    EXPECT_NO_THROW(phone->AddComponent<InputFieldDisableHideMobileInputAndroid11>());
}

}  // namespace
}  // namespace korvan::app
