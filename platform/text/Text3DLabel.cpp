/*
 * Sets up and updates flat texts that hide their object when they have nothing to show.
 */
#include "platform/text/Text3DLabel.h"

#include "platform/engine/Transform.h"

namespace korvan::text {

engine::Ref<engine::GameObject> CreateLabel(const std::string& name, engine::Transform& parent) {
    auto object = engine::GameObject::Create(name, &parent);
    auto label = object->AddComponent<Text3D>();
    label->SetFontName(kLabelFontName);
    label->SetDepth(0.0f);
    label->SetSize(0.05f);
    label->SetMinorAlignment(TextAlignment::Start);
    return object;
}

void ShowLabel(const engine::Ref<engine::GameObject>& object, const std::string& value) {
    if (!object) return;
    // The text goes in before the object is activated, so a hidden label is built once, on
    // enabling, with the new text.
    if (auto label = object->GetComponent<Text3D>()) label->SetText(value);
    object->SetActive(!value.empty());
}

}  // namespace korvan::text
