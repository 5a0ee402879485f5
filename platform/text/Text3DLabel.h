#pragma once
// Labels: flat texts in the scene (a Text3D without depth) on objects of their own, as spot
// templates carry them for headers and captions.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/text/Text3D.h"

namespace korvan::text {

// The font name labels are drawn with; a program enters a font under it in the FontTable.
inline constexpr const char* kLabelFontName = "Label";

// A child of `parent` named `name` carrying a label 5 cm high, starting at its origin with its
// first line's top there.
engine::Ref<engine::GameObject> CreateLabel(const std::string& name, engine::Transform& parent);
// Sets the label's text (when the object has one) and shows the object only when `value` is not
// empty. Nothing without an object.
void ShowLabel(const engine::Ref<engine::GameObject>& object, const std::string& value);

}  // namespace korvan::text
