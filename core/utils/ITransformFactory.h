#pragma once
// Makes empty scene objects and hands out their transforms.

#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace korvan {

// Each Create makes a new empty, active object and answers its transform. An empty name names it
// "". Parenting keeps the local pose (identity), not the world pose. Main thread only.
class ITransformFactory {
public:
    virtual ~ITransformFactory() = default;

    virtual engine::Ref<engine::Transform> Create(std::string_view name) = 0;
    // At the root of the active scene for no parent.
    virtual engine::Ref<engine::Transform> Create(const engine::Ref<engine::Transform>& parent) = 0;
    virtual engine::Ref<engine::Transform> Create(engine::HideFlags hideFlags) = 0;
    // Named, then parented, then given the flags.
    virtual engine::Ref<engine::Transform> Create(std::string_view name, engine::HideFlags hideFlags,
                                                  const engine::Ref<engine::Transform>& parent = nullptr) = 0;
};

}  // namespace korvan
