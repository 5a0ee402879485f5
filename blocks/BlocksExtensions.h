#pragma once
// Look-ups of named components in a scene hierarchy and small value helpers for script objects.
// A component's name is the name of its scene object. Main thread only.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/ScriptValue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace korvan::blocks {

struct BlocksExtensions {
    // The first T on `object` or its descendants (inactive ones when asked) whose name equals
    // `name`: exactly when case-sensitive, else ignoring case. With fuzzy matching and no such
    // component: the first whose trimmed name starts with `name` ignoring case, else the first whose
    // trimmed name contains it. None for a missing object or no match.
    template <class T>
    static engine::Ref<T> GetComponentByName(const engine::GameObject* object, std::string_view name,
                                             bool caseSensitive = false, bool includeInactive = false,
                                             bool fuzzyMatch = false);
    template <class T>
    static engine::Ref<T> GetComponentByName(const engine::Component* component, std::string_view name,
                                             bool caseSensitive = false, bool includeInactive = false) {
        return component ? GetComponentByName<T>(&component->GetGameObject(), name, caseSensitive, includeInactive)
                         : engine::Ref<T>();
    }

    // Every exact match, parents before children.
    template <class T>
    static std::vector<engine::Ref<T>> GetComponentsByName(const engine::GameObject* object, std::string_view name,
                                                           bool caseSensitive = false, bool includeInactive = false);
    template <class T>
    static std::vector<engine::Ref<T>> GetComponentsByName(const engine::Component* component, std::string_view name,
                                                           bool caseSensitive = false, bool includeInactive = false) {
        return component ? GetComponentsByName<T>(&component->GetGameObject(), name, caseSensitive, includeInactive)
                         : std::vector<engine::Ref<T>>{};
    }

    // Walks up from the object's parent: the first T of a parent whose name equals `name` ignoring
    // case, or the first T of any parent for an empty name. Names are always compared ignoring
    // case; `caseSensitive` is kept for callers. An object without a parent logs "No parent
    // available." and gives none.
    template <class T>
    static engine::Ref<T> GetParent(const engine::GameObject* object, std::string_view name = {},
                                    bool caseSensitive = false);
    template <class T>
    static engine::Ref<T> GetParent(const engine::Component* component, std::string_view name = {},
                                    bool caseSensitive = false) {
        return component ? GetParent<T>(&component->GetGameObject(), name, caseSensitive) : engine::Ref<T>();
    }

    // Present, and neither undefined nor null.
    static bool HasValue(const ScriptValue* value) { return value && !value->is_null() && !value->is_discarded(); }
    static bool HasValue(const ScriptValue& value) { return HasValue(&value); }
    static Vector3 Abs(const Vector3& value) { return glm::abs(value); }

    static std::string Lower(std::string_view text);
    static std::string_view Trim(std::string_view text);
    static void LogNoParent();
};

template <class T>
engine::Ref<T> BlocksExtensions::GetComponentByName(const engine::GameObject* object, std::string_view name,
                                                    bool caseSensitive, bool includeInactive, bool fuzzyMatch) {
    if (!object) return nullptr;
    const auto all = object->GetComponentsInChildren<T>(includeInactive);
    const std::string lower = Lower(name);
    for (const auto& component : all) {
        const std::string& own = component->GetGameObject().Name();
        if (caseSensitive ? own == name : Lower(own) == lower) return component;
    }
    if (!fuzzyMatch) return nullptr;
    for (const auto& component : all)
        if (Lower(Trim(component->GetGameObject().Name())).starts_with(lower)) return component;
    for (const auto& component : all)
        if (Lower(Trim(component->GetGameObject().Name())).find(lower) != std::string::npos) return component;
    return nullptr;
}

template <class T>
std::vector<engine::Ref<T>> BlocksExtensions::GetComponentsByName(const engine::GameObject* object,
                                                                  std::string_view name, bool caseSensitive,
                                                                  bool includeInactive) {
    std::vector<engine::Ref<T>> found;
    if (!object) return found;
    const std::string lower = Lower(name);
    for (const auto& component : object->GetComponentsInChildren<T>(includeInactive)) {
        const std::string& own = component->GetGameObject().Name();
        if (caseSensitive ? own == name : Lower(own) == lower) found.push_back(component);
    }
    return found;
}

template <class T>
engine::Ref<T> BlocksExtensions::GetParent(const engine::GameObject* object, std::string_view name, bool) {
    if (!object) return nullptr;
    auto parent = object->GetTransform().Parent();
    if (!parent) {
        LogNoParent();
        return nullptr;
    }
    const std::string lower = Lower(name);
    for (; parent; parent = parent->Parent()) {
        const engine::GameObject& candidate = parent->GetGameObject();
        if (!lower.empty() && Lower(candidate.Name()) != lower) continue;
        if (auto match = candidate.GetComponent<T>()) return match;
    }
    return nullptr;
}

}  // namespace korvan::blocks
