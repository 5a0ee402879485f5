/*
 * Every model property gets one subscription that forwards it to an engine call, and AddTo ties
 * each subscription to this component. The callbacks capture engine references instead of `this`
 * and test them before use, so a change that comes after the object is gone does nothing.
 */
#include "core/space/SpaceView.h"

#include <glm/geometric.hpp>

#include "core/space/SpaceModel.h"
#include "platform/engine/GameObject.h"

namespace korvan {

void SpaceView::Initialize(std::shared_ptr<SpaceModel> model, engine::Ref<engine::Transform> spotsContainer) {
    spotsContainer_ = std::move(spotsContainer);
    engine::Ref<engine::Transform> self(&GetTransform());
    engine::AddTo(model->IsActive().Subscribe([spots = spotsContainer_](const bool& active) {
        if (spots) spots->GetGameObject().SetActive(active);
    }),
                  *this);
    engine::AddTo(model->Position().Subscribe([self](const Vector3& position) {
        if (self) self->SetPosition(position);
    }),
                  *this);
    engine::AddTo(model->Rotation().Subscribe([self](const Quaternion& rotation) {
        // The model starts with the all-zero quaternion, which is no rotation at all.
        if (self) self->SetRotation(glm::dot(rotation, rotation) > 0.0f ? rotation : QuaternionIdentity);
    }),
                  *this);
    engine::AddTo(model->Scale().Subscribe([self](const float& scale) {
        // One factor serves all three axes: 2 becomes (2, 2, 2).
        if (self) self->SetLocalScale(Vector3(scale));
    }),
                  *this);
    engine::AddTo(model->Disposed().Subscribe([self] {
        if (self) engine::Object::Destroy(engine::Ref<engine::Object>(&self->GetGameObject()));
    }),
                  *this);
}

void DefaultSpaceView::Construct(di::InjectContext& context) {
    // Both must be registered in the container before injection, since the resolved transform and
    // the model are dereferenced without a test.
    Initialize(context.Resolve<SpaceModel>(), *context.Resolve<engine::Ref<engine::Transform>>());
}

}  // namespace korvan
