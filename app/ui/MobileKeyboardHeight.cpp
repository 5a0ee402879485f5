/*
 * Turns input field events into a selected state and uses it to size a spacer to the on-screen
 * keyboard. Watch feeds a field's events into a subject, which MobileKeyboardHeight subscribes to
 * in Start; while the last value is true, Update measures again and passes the pixels to
 * UpdateHeight. The height comes from the Android bridge when that gives a usable number,
 * otherwise from the platform keyboard's area. A separate component adjusts one input field
 * setting on newer Android versions.
 */
#include "app/ui/MobileKeyboardHeight.h"

#include <cmath>

#include "app/ui/AndroidBridge.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {
namespace {

// The callbacks hold copies of the subject, so this relies on copies sharing one set of
// subscribers.
void Watch(ui::InputField& field, const rx::Subject<bool>& into, std::vector<DisposablePtr>& watching) {
    // The select event and the on-select callback are one signal here, as are deselect and
    // end of edit on their side.
    watching.push_back(field.Selected().Subscribe([into](const std::string&) { into.OnNext(true); }));
    // Leaving a field can send false twice, which is harmless because applying height 0 again
    // changes nothing.
    watching.push_back(field.Deselected().Subscribe([into](const std::string&) { into.OnNext(false); }));
    watching.push_back(field.EndEdit().Subscribe([into](const std::string&) { into.OnNext(false); }));
}

// The keyboard is taken as the part of the screen the visible frame leaves free: 2400 - 1500 gives
// 900 pixels, and a 120 pixel input dialog makes it 1020. A failure to read the dialog costs just
// that share, while other failures reach the caller.
int AndroidHeight(IAndroidBridge& bridge, bool includeInput) {
    if (!bridge.HasPlayerView()) return 0;
    int d = 0;
    if (includeInput) {
        try {
            d = bridge.SoftInputDialogHeight();
        } catch (...) {
            d = 0;
        }
    }
    d += engine::Screen::Height() - bridge.VisibleDisplayFrameHeight();
    return d;
}

}  // namespace

MobileKeyboardHeightSelectable_InputField::MobileKeyboardHeightSelectable_InputField(ui::InputField* field) {
    if (field) SetInputField(field);
}
void MobileKeyboardHeightSelectable_InputField::SetInputField(ui::InputField* field) {
    // The old subscriptions end first, or the previous field would go on reporting into the same
    // subject. Null leaves nothing watched.
    for (auto& d : watching_) d->Dispose();
    watching_.clear();
    if (field) Watch(*field, selected_, watching_);
    for (auto& d : watching_) engine::AddTo(d, *this);
}

MobileKeyboardHeightSelectable_InputField_Composite::MobileKeyboardHeightSelectable_InputField_Composite(
    std::vector<ui::InputField*> fields) {
    SetInputFields(std::move(fields));
}
void MobileKeyboardHeightSelectable_InputField_Composite::SetInputFields(std::vector<ui::InputField*> fields) {
    for (auto& d : watching_) d->Dispose();
    watching_.clear();
    // All fields report into one subject, so the newest event from any of them decides the state;
    // null entries are skipped.
    for (ui::InputField* field : fields)
        if (field) Watch(*field, selected_, watching_);
    for (auto& d : watching_) engine::AddTo(d, *this);
}

MobileKeyboardHeight::MobileKeyboardHeight() = default;
MobileKeyboardHeight::MobileKeyboardHeight(Settings settings) : settings_(settings) {}

int MobileKeyboardHeight::GetKeyboardHeight(bool includeInput) {
    if (engine::Application::IsEditor()) return includeInput ? 500 : 400;
    if (engine::Application::Platform() == engine::RuntimePlatform::Android) {
        if (IAndroidBridge* bridge = AndroidBridge::Get()) {
            try {
                const int d = AndroidHeight(*bridge, includeInput);
                // Zero or less means the bridge saw no keyboard or no player view, so the
                // platform's own area is tried next.
                if (d >= 1) return d;
            } catch (const std::exception& error) {
                Log::Warning("Keyboard height from the platform bridge failed: {}", error.what());
            }
        }
    }
    const int h = static_cast<int>(std::nearbyint(engine::TouchScreenKeyboard::Area().height));
    return h < engine::Screen::Height() ? h : 0;
}

void MobileKeyboardHeight::UpdateHeight(int keyboardHeight) {
    ui::LayoutElement* spacer = settings_.layoutElement;
    if (!spacer) return;
    engine::GameObject& object = spacer->GetGameObject();
    // The offset is left out here, so a closed keyboard leaves no gap.
    if (keyboardHeight < 1) {
        spacer->SetMinHeight(0);
        if (object.ActiveSelf()) object.SetActive(false);
        return;
    }
    const float reference = settings_.screenHeightRef ? settings_.screenHeightRef->Size().y : 0.0f;
    const float screen = static_cast<float>(engine::Screen::Height());
    // Converts pixels to canvas units: a reference 800 high on a 1600 pixel screen turns 600
    // pixels into 300, plus the offset. Without a reference the height is the offset alone.
    spacer->SetMinHeight(reference / screen * static_cast<float>(keyboardHeight) + settings_.heightOffset);
    if (!object.ActiveSelf()) object.SetActive(true);
}

void MobileKeyboardHeight::Start() {
    if (!settings_.selectable) return;
    engine::AddTo(settings_.selectable->IsSelected().Subscribe([this](const bool& selected) {
                      // Set before measuring, and cleared on deselect so that Update does not
                      // overwrite the 0 applied here.
                      polling_ = selected;
                      UpdateHeight(selected ? GetKeyboardHeight(settings_.includeKeyboardInput) : 0);
                  }),
                  *this);
}

void MobileKeyboardHeight::Update() {
    // Measured again each frame because the keyboard slides in after the field is selected and may
    // change height later.
    if (polling_) UpdateHeight(GetKeyboardHeight(settings_.includeKeyboardInput));
}

void InputFieldDisableHideMobileInputAndroid11::Awake() {
    // Checked before the bridge is fetched, so other platforms never reach it.
    if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
    auto field = GetGameObject().GetComponent<ui::InputField>();
    IAndroidBridge* bridge = AndroidBridge::Get();
    if (!field || !bridge) return;
    try {
        // API level 30 is Android 11. If the level can't be read, the field keeps its setting.
        if (bridge->SdkInt() > 29) field->SetHideMobileInput(false);
    } catch (const std::exception& error) {
        Log::Warning("Reading the Android API level failed: {}", error.what());
    }
}

}  // namespace korvan::app
