#include "core/player/PlayerCamera.h"

#include <algorithm>

namespace korvan {

namespace {

// The fallback camera: an object of its own, kept across scenes and inactive unless it serves.
class DefaultPlayerCamera final : public IPlayerCamera {
public:
    DefaultPlayerCamera() {
        object_ = engine::GameObject::Create("DefaultPlayerCamera");
        object_->SetKeepAcrossScenes(true);
        object_->SetActive(false);
        camera_ = object_->AddComponent<render::Camera>();
    }
    ~DefaultPlayerCamera() override {
        // The object is kept across scenes, so a scene change does not remove it and it has to be
        // destroyed here.
        if (object_) engine::Object::Destroy(engine::Ref<engine::Object>(object_.Get()));
    }

    engine::Ref<engine::GameObject> gameObject() const override { return object_; }
    engine::Ref<engine::Transform> transform() const override {
        return object_ ? engine::Ref<engine::Transform>(&object_->GetTransform()) : nullptr;
    }
    engine::Ref<render::Camera> camera() const override { return camera_; }
    float nearClipPlane() const override { return camera_ ? camera_->NearClipPlane() : 0.0f; }
    float farClipPlane() const override { return camera_ ? camera_->FarClipPlane() : 0.0f; }

private:
    engine::Ref<engine::GameObject> object_;
    engine::Ref<render::Camera> camera_;
};

// A camera without a render camera counts as depth 0, so it still ranks above one with a negative
// depth.
float DepthOf(const IPlayerCamera& camera) {
    auto c = camera.camera();
    return c ? c->Depth() : 0.0f;
}

// Stands in when no left hand qualifies. The right side needs its own class because the two sides
// have separate interfaces.
class NullHand final : public IPlayerLeftHandOrController {
public:
    bool isPresentAndActive() const override { return false; }
    engine::Ref<engine::GameObject> gameObject() const override { return nullptr; }
    engine::Ref<engine::Transform> transform() const override { return nullptr; }
};
class NullRightHand final : public IPlayerRightHandOrController {
public:
    bool isPresentAndActive() const override { return false; }
    engine::Ref<engine::GameObject> gameObject() const override { return nullptr; }
    engine::Ref<engine::Transform> transform() const override { return nullptr; }
};

// Answers for whatever hand is current on its side.
template <typename THand>
class CurrentHand final : public THand {
public:
    explicit CurrentHand(std::shared_ptr<const std::shared_ptr<THand>> current) : current_(std::move(current)) {}
    bool isPresentAndActive() const override { return (*current_)->isPresentAndActive(); }
    engine::Ref<engine::GameObject> gameObject() const override { return (*current_)->gameObject(); }
    engine::Ref<engine::Transform> transform() const override { return (*current_)->transform(); }

private:
    // Shared with the manager, so the facade stays valid on its own.
    std::shared_ptr<const std::shared_ptr<THand>> current_;
};

template <typename THand>
void ChooseHand(const std::vector<std::shared_ptr<THand>>& list, const std::shared_ptr<THand>& none,
                std::shared_ptr<THand>& current) {
    current = none;
    // Goes from newest to oldest: with A, B and C registered in that order and C inactive, B is
    // chosen.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->isPresentAndActive()) {
            current = *it;
            return;
        }
    }
}

// Returns true only if the list changed, which tells the caller whether a new choice is needed.
template <typename THand>
bool Add(std::vector<std::shared_ptr<THand>>& list, const std::shared_ptr<THand>& hand) {
    if (!hand || std::find(list.begin(), list.end(), hand) != list.end()) return false;
    list.push_back(hand);
    return true;
}

template <typename THand>
bool Remove(std::vector<std::shared_ptr<THand>>& list, const std::shared_ptr<THand>& hand) {
    auto it = std::find(list.begin(), list.end(), hand);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// Starting with the fallback means a current camera is set before any other registers.
PlayerCameraManager::PlayerCameraManager()
    : fallback_(std::make_shared<DefaultPlayerCamera>()), current_(fallback_) {}

PlayerCameraManager::~PlayerCameraManager() = default;

void PlayerCameraManager::RegisterPlayerCamera(const std::shared_ptr<IPlayerCamera>& camera) {
    if (!camera) return;
    // A camera already listed is not added twice, but the choice below still runs, so registering
    // it again picks up a changed depth.
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
    Choose();
}

void PlayerCameraManager::UnregisterPlayerCamera(const std::shared_ptr<IPlayerCamera>& camera) {
    auto it = std::find(cameras_.begin(), cameras_.end(), camera);
    // A null or unlisted camera ends here and leaves the current choice alone.
    if (it == cameras_.end()) return;
    cameras_.erase(it);
    Choose();
}

void PlayerCameraManager::Choose() {
    auto fallbackObject = fallback_->gameObject();
    // With no camera left there is nothing to copy from, so the fallback keeps the pose and
    // settings it was given by the last choice.
    if (cameras_.empty()) {
        current_ = fallback_;
        if (fallbackObject) fallbackObject->SetActive(true);
        return;
    }
    // On equal depths std::max_element returns the first, so the camera registered earliest wins:
    // depths 0, 5, 5 select the second.
    current_ = *std::max_element(cameras_.begin(), cameras_.end(),
                                 [](const auto& a, const auto& b) { return DepthOf(*a) < DepthOf(*b); });
    // The fallback follows the current camera, so it takes over where the player last looked.
    auto from = current_->transform();
    auto to = fallback_->transform();
    if (from && to) {
        to->SetPositionAndRotation(from->Position(), from->Rotation());
        to->SetLocalScale(from->LocalScale());
    }
    auto source = current_->camera();
    auto target = fallback_->camera();
    // If either side has no render camera, the fallback keeps its earlier settings.
    if (source && target) target->CopyFrom(*source);
    if (fallbackObject) fallbackObject->SetActive(false);
}

// The interface method is const while the handle needs a mutable pointer, hence the cast;
// transform() does the same.
engine::Ref<engine::GameObject> PlayerCamera::gameObject() const {
    return engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&GetGameObject()));
}

engine::Ref<engine::Transform> PlayerCamera::transform() const {
    return engine::Ref<engine::Transform>(const_cast<engine::Transform*>(&GetTransform()));
}

float PlayerCamera::nearClipPlane() const { return camera_ ? camera_->NearClipPlane() : 0.0f; }
float PlayerCamera::farClipPlane() const { return camera_ ? camera_->FarClipPlane() : 0.0f; }

// While this reference is empty, both clip planes answer 0.
void PlayerCamera::Awake() { camera_ = GetGameObject().GetComponent<render::Camera>(); }

// The pointer is built with an empty owner and so has no reference count: dropping the last copy
// does not delete the component, and holding one does not keep it alive. OnDisable must therefore
// take it off the manager's list before the component goes.
std::shared_ptr<IPlayerCamera> PlayerCamera::Self() {
    // The engine owns the component: the manager holds a handle that does not own it.
    if (!registered_) registered_ = std::shared_ptr<IPlayerCamera>(std::shared_ptr<void>(), this);
    return registered_;
}

void PlayerCamera::OnEnable() {
    // Without a manager at this moment nothing is registered; the next enable tries again.
    if (manager_) manager_->RegisterPlayerCamera(Self());
}

void PlayerCamera::OnDisable() {
    if (manager_) manager_->UnregisterPlayerCamera(Self());
}

PlayerHandOrControllersManager::PlayerHandOrControllersManager()
    : nullLeft_(std::make_shared<NullHand>()), nullRight_(std::make_shared<NullRightHand>()) {
    // The extra pointer level is what the facade shares. Later choices assign to *left_, which the
    // facade sees at once; replacing left_ itself would leave the facade on the old hand. The
    // right side works the same way.
    left_ = std::make_shared<std::shared_ptr<IPlayerLeftHandOrController>>(nullLeft_);
    right_ = std::make_shared<std::shared_ptr<IPlayerRightHandOrController>>(nullRight_);
    leftFacade_ = std::make_shared<CurrentHand<IPlayerLeftHandOrController>>(left_);
    rightFacade_ = std::make_shared<CurrentHand<IPlayerRightHandOrController>>(right_);
}

void PlayerHandOrControllersManager::RegisterPlayerHandOrController(
    const std::shared_ptr<IPlayerLeftHandOrController>& left) {
    // Unlike a camera, a hand that is already listed brings no new choice. A hand's active state
    // is weighed only when the list changes.
    if (Add(leftList_, left)) ChooseHand(leftList_, nullLeft_, *left_);
}

void PlayerHandOrControllersManager::UnregisterPlayerHandOrController(
    const std::shared_ptr<IPlayerLeftHandOrController>& left) {
    if (Remove(leftList_, left)) ChooseHand(leftList_, nullLeft_, *left_);
}

void PlayerHandOrControllersManager::RegisterPlayerHandOrController(
    const std::shared_ptr<IPlayerRightHandOrController>& right) {
    if (Add(rightList_, right)) ChooseHand(rightList_, nullRight_, *right_);
}

void PlayerHandOrControllersManager::UnregisterPlayerHandOrController(
    const std::shared_ptr<IPlayerRightHandOrController>& right) {
    if (Remove(rightList_, right)) ChooseHand(rightList_, nullRight_, *right_);
}

}  // namespace korvan
