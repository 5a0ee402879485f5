#pragma once
// The engine's way of making empty objects for ITransformFactory.

#include "core/utils/ITransformFactory.h"

namespace korvan {

// Stateless; bound once by the core installer. Main thread only.
class TransformFactory final : public ITransformFactory {
public:
    engine::Ref<engine::Transform> Create(std::string_view name) override;
    engine::Ref<engine::Transform> Create(const engine::Ref<engine::Transform>& parent) override;
    engine::Ref<engine::Transform> Create(engine::HideFlags hideFlags) override;
    engine::Ref<engine::Transform> Create(std::string_view name, engine::HideFlags hideFlags,
                                          const engine::Ref<engine::Transform>& parent = nullptr) override;
};

}  // namespace korvan
