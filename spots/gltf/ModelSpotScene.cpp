/*
 * Measures a freshly loaded model and puts it at its container's origin, then sizes it about its
 * pivot. Placing yields the height and pivot offset that scaling needs, so PlaceLoadedModel comes
 * before ScaleLoadedModel.
 */
#include "spots/gltf/ModelSpotScene.h"

#include "platform/render/Renderer.h"

namespace korvan {

void PlaceLoadedModel(engine::GameObject& scene, const engine::Ref<engine::Transform>& container,
                      bool recalculatePivot, float& originalHeight, Vector3& pivotOffset) {
    const auto renderers = scene.GetComponentsInChildren<render::Renderer>(true);
    if (!renderers.empty()) {
        // Starting from a real renderer's box keeps a default box at the origin from widening the
        // bounds.
        Bounds bounds = renderers.front()->WorldBounds();
        for (const auto& renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
        originalHeight = std::max(bounds.Size().y, 0.001f);
        if (recalculatePivot) pivotOffset = -bounds.center;
    }
    auto& transform = scene.GetTransform();
    transform.SetParent(container, false);
    transform.SetLocalPosition(Vector3(0.0f));
    transform.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    scene.SetActive(true);
}

void ScaleLoadedModel(engine::Transform& model, float height, float originalHeight, const Vector3& pivotOffset) {
    const float s = height > 0.0f && originalHeight > 0.0f ? height / originalHeight : 1.0f;
    model.SetLocalScale(Vector3(s));
    // The offset scales with the model: height 2 over original 4 gives s = 0.5, so a centre at y =
    // 2 moves to 1 and the offset of -1 brings it to 0.
    model.SetLocalPosition(s * pivotOffset);
}

}  // namespace korvan
