#include "core/utils/TransformFactory.h"

#include <string>

namespace korvan {

engine::Ref<engine::Transform> TransformFactory::Create(std::string_view name) {
    return Create(name, engine::HideFlags::None, nullptr);
}

engine::Ref<engine::Transform> TransformFactory::Create(const engine::Ref<engine::Transform>& parent) {
    return Create({}, engine::HideFlags::None, parent);
}

engine::Ref<engine::Transform> TransformFactory::Create(engine::HideFlags hideFlags) {
    return Create({}, hideFlags, nullptr);
}

engine::Ref<engine::Transform> TransformFactory::Create(std::string_view name, engine::HideFlags hideFlags,
                                                        const engine::Ref<engine::Transform>& parent) {
    auto object = engine::GameObject::Create(std::string(name));
    auto& transform = object->GetTransform();
    if (parent) transform.SetParent(parent, false);
    object->SetHideFlags(hideFlags);
    return transform;
}

}  // namespace korvan
