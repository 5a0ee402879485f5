#include "core/spots/FacePlayerCamera.h"

#include <glm/geometric.hpp>

#include "core/player/PlayerCamera.h"
#include "platform/engine/Transform.h"

namespace korvan {

void FacePlayerCamera::Construct(di::InjectContext& context) { camera_ = context.Resolve<IPlayerCamera>(); }

void FacePlayerCamera::LateUpdate() {
    const auto cameraTransform = camera_ ? camera_->transform() : nullptr;
    if (!cameraTransform) return;
    auto& transform = GetTransform();
    const Vector3 cameraPosition = cameraTransform->Position();
    if (!YAxisOnly) {
        transform.LookAt(cameraPosition, Vector3Up);
        return;
    }
    const auto parent = transform.Parent();
    const Vector3 up = parent ? glm::normalize(parent->Up()) : Vector3Up;
    const Vector3 position = transform.Position();
    // The camera's foot on the plane through the object across the up axis.
    const Vector3 onPlane = cameraPosition - up * glm::dot(cameraPosition - position, up);
    const Vector3 away = position - onPlane;
    // Straight above or below the object there is no direction to turn to.
    if (glm::dot(away, away) < 1e-12f) return;
    transform.SetRotation(LookRotation(away, up));
}

}  // namespace korvan
