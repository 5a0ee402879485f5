// The player facades: the camera and hand components the host puts on its own objects.

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "sdk/KorvanCamera.h"
#include "sdk/KorvanHandOrController.h"
#include "sdk/KorvanSDK.h"

namespace korvan {

namespace {

// The engine owns the component: managers hold a handle that does not own it.
template <typename TInterface, typename TComponent>
std::shared_ptr<TInterface> Unowned(TComponent* component) {
    return std::shared_ptr<TInterface>(std::shared_ptr<void>(), component);
}

// The facade's dependencies, or none with the reason logged.
const KorvanSDK::DependenciesContainer* Dependencies(const engine::Component& component) {
    const auto& container = KorvanSDK::Container();
    if (!container)
        Log::Error("{} was enabled before the project container was installed; it is not registered",
                   component.TypeName());
    return container.get();
}

}  // namespace

engine::Ref<engine::GameObject> KorvanCamera::gameObject() const {
    return engine::Ref<engine::GameObject>(&GetGameObject());
}

engine::Ref<engine::Transform> KorvanCamera::transform() const { return engine::Ref<engine::Transform>(&GetTransform()); }

float KorvanCamera::nearClipPlane() const { return camera_ ? camera_->NearClipPlane() : 0.0f; }
float KorvanCamera::farClipPlane() const { return camera_ ? camera_->FarClipPlane() : 0.0f; }

void KorvanCamera::Awake() {
    camera_ = GetGameObject().GetComponent<render::Camera>();
    if (!camera_) camera_ = GetGameObject().AddComponent<render::Camera>();
}

void KorvanCamera::OnEnable() {
    const auto* dependencies = Dependencies(*this);
    if (!dependencies) return;
    if (!self_) self_ = Unowned<IPlayerCamera>(this);
    registeredWith_ = dependencies->playerCameraManager;
    registeredWith_->RegisterPlayerCamera(self_);
}

void KorvanCamera::OnDisable() {
    if (auto manager = std::move(registeredWith_)) manager->UnregisterPlayerCamera(self_);
}

namespace detail {

template <typename THand>
void KorvanHandOrController<THand>::OnEnable() {
    const auto* dependencies = Dependencies(*this);
    if (!dependencies) return;
    if (!self_) self_ = Unowned<THand>(this);
    registeredWith_ = dependencies->playerHandOrControllersManager;
    registeredWith_->RegisterPlayerHandOrController(self_);
}

template <typename THand>
void KorvanHandOrController<THand>::OnDisable() {
    if (auto manager = std::move(registeredWith_)) manager->UnregisterPlayerHandOrController(self_);
}

template class KorvanHandOrController<IPlayerLeftHandOrController>;
template class KorvanHandOrController<IPlayerRightHandOrController>;

}  // namespace detail

}  // namespace korvan
