#pragma once
// Template: a named object tree built in code, instantiated as often as needed.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace korvan::engine {

class GameObject;
class Transform;

// A recipe for an object tree: the builder receives a new root object named like the template and
// adds components and children to it. Main-thread only. Templates are assets, so they can be
// registered in Resources and looked up by path.
class Template final : public Asset {
public:
    using Builder = std::function<void(GameObject& root)>;

    static std::shared_ptr<Template> Create(std::string name, Builder builder);

    // Builds a new instance under `parent` (or at the root of the scene being built, else the
    // active scene), keeping the local pose the builder set. The instance's component callbacks
    // (Awake, OnEnable) run once the builder has returned, as for a loaded copy. A builder that
    // throws leaves nothing behind and the exception leaves Instantiate.
    Ref<GameObject> Instantiate(const Ref<Transform>& parent = nullptr) const;

private:
    Template(std::string name, Builder builder);

    Builder builder_;
};

}  // namespace korvan::engine
