/*
 * Creates a root object, lets the stored builder fill it, then has the core finish or abandon it.
 */
#include "platform/engine/Template.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/Core.h"

namespace korvan::engine {

Template::Template(std::string name, Builder builder) : Asset(std::move(name)), builder_(std::move(builder)) {}

// Refusing an empty builder here lets Instantiate call it unchecked.
std::shared_ptr<Template> Template::Create(std::string name, Builder builder) {
    if (!builder) throw std::invalid_argument("template '" + name + "' has no builder");
    return std::shared_ptr<Template>(new Template(std::move(name), std::move(builder)));
}

Ref<GameObject> Template::Instantiate(const Ref<Transform>& parent) const {
    auto& core = detail::Core::Current();
    GameObject& root = core.CreateObject(Name(), parent.Get(), true);
    // The builder may destroy its own root. The Ref then tests false, and neither FinishBuilding
    // nor AbandonBuilding is given a dead object.
    Ref<GameObject> result(root);
    try {
        builder_(root);
    } catch (...) {
        if (result) core.AbandonBuilding(root);
        throw;
    }
    if (result) core.FinishBuilding(root);
    return result;
}

}  // namespace korvan::engine
