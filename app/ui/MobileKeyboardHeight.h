#pragma once
// A spacer at the bottom of a form that grows to the on-screen keyboard's height while one of
// the form's fields is selected, and the sources that tell when one is.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace korvan::ui {
class InputField;
class LayoutElement;
class RectTransform;
}  // namespace korvan::ui

namespace korvan::app {

// Tells whether a field of a form is selected.
class MobileKeyboardHeightSelectable : public engine::Component {
public:
    // The latest selection state; nothing before the first event.
    virtual rx::Observable<bool> IsSelected() const = 0;
};

// One field: true on its select event and on-select callback, false on deselect and end edit.
class MobileKeyboardHeightSelectable_InputField final : public MobileKeyboardHeightSelectable {
public:
    explicit MobileKeyboardHeightSelectable_InputField(ui::InputField* field = nullptr);
    void SetInputField(ui::InputField* field);
    rx::Observable<bool> IsSelected() const override { return selected_; }

private:
    std::vector<DisposablePtr> watching_;
    rx::Subject<bool> selected_;
};

// Several fields merged, in the order their events happen.
class MobileKeyboardHeightSelectable_InputField_Composite final : public MobileKeyboardHeightSelectable {
public:
    explicit MobileKeyboardHeightSelectable_InputField_Composite(std::vector<ui::InputField*> fields = {});
    void SetInputFields(std::vector<ui::InputField*> fields);
    rx::Observable<bool> IsSelected() const override { return selected_; }

private:
    std::vector<DisposablePtr> watching_;
    rx::Subject<bool> selected_;
};

// The spacer. While the latest selection state is true it measures the keyboard every frame
// (and at once) and sizes itself; when it turns false it applies 0 once.
class MobileKeyboardHeight final : public engine::Component {
public:
    struct Settings {
        ui::LayoutElement* layoutElement = nullptr;        // the spacer; its minimum height is driven
        MobileKeyboardHeightSelectable* selectable = nullptr;
        ui::RectTransform* screenHeightRef = nullptr;      // spans the screen's height in canvas units
        float heightOffset = 0;                            // canvas units added to a non-zero height
        bool includeKeyboardInput = false;                 // the text bar above the keyboard counts
    };
    MobileKeyboardHeight();
    explicit MobileKeyboardHeight(Settings settings);

    // The keyboard's height in screen pixels, 0 without one: 500 / 400 in the editor; on Android
    // through the bridge, falling back on any failure; elsewhere the platform keyboard's area
    // (rounded, halves to even), 0 when as high as the display.
    static int GetKeyboardHeight(bool includeInput);
    // Sizes and shows the spacer for `keyboardHeight` pixels, or hides it below 1.
    void UpdateHeight(int keyboardHeight);

protected:
    void Start() override;
    void Update() override;

private:
    Settings settings_;
    bool polling_ = false;
};

// On a text field: on Android 11 and later the platform's own input line stays visible. Runs on
// Android only; elsewhere it does nothing and never calls the bridge.
class InputFieldDisableHideMobileInputAndroid11 final : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace korvan::app
