#pragma once
// Component lookup that adds the component when it is missing.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace korvan {

// Main thread only.
struct ComponentExtensions {
    // The object's first component that is a T, or a T newly added to it.
    template <class T>
    static engine::Ref<T> GetOrAddComponent(engine::GameObject& gameObject) {
        return gameObject.GetOrAddComponent<T>();
    }
    // The same on the component's object.
    template <class T>
    static engine::Ref<T> GetOrAddComponent(const engine::Component& component) {
        return component.GetGameObject().GetOrAddComponent<T>();
    }
};

}  // namespace korvan
