/*
 * Places the tracked world by moving the origin and its Trackables child, never the content, and
 * copies the scripted camera pose into the camera's local transform while a session runs.
 */
#include "platform/ar/ArSessionOrigin.h"

#include "platform/ar/ArSession.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace korvan::ar {

void ArSessionOrigin::Awake() { TrackablesParent(); }

engine::Ref<engine::Transform> ArSessionOrigin::TrackablesParent() {
    if (trackables_) return trackables_;
    trackables_ = GetTransform().Find("Trackables");
    if (!trackables_) {
        auto object = engine::GameObject::Create("Trackables", engine::Ref<engine::Transform>(&GetTransform()));
        trackables_ = engine::Ref<engine::Transform>(&object->GetTransform());
    }
    return trackables_;
}

void ArSessionOrigin::Update() {
    if (!camera_ || ArSession::State() < ArSessionState::SessionInitializing) return;
    const auto& world = ArSession::World();
    if (!world.cameraPose) return;
    const Pose pose = world.cameraPose(ArSession::SessionTime());
    camera_->GetTransform().SetLocalPositionAndRotation(pose.position, pose.rotation);
}

void ArSessionOrigin::MakeContentAppearAt(const engine::Transform& content, const Vector3& position) {
    auto& origin = GetTransform();
    auto trackables = TrackablesParent();
    // Needs the origin's old position, so it comes first. With an unturned origin and trackables
    // at 0, `position` at z 2 and content at x 5, the trackables go to z -2, then the origin
    // carries them to x 5 and the session point meets the content.
    trackables->SetPosition(trackables->Position() + origin.Position() - position);
    origin.SetPosition(content.Position());
}

void ArSessionOrigin::MakeContentAppearAt(const engine::Transform& content, const Quaternion& rotation) {
    // Content yawed 90 degrees with a wanted yaw of 30 gives the origin a yaw of 60.
    GetTransform().SetRotation(glm::inverse(rotation) * content.Rotation());
}

void ArSessionOrigin::MakeContentAppearAt(const engine::Transform& content, const Vector3& position,
                                          const Quaternion& rotation) {
    // Turning first would swing the session point away from `position` before the shift uses it.
    MakeContentAppearAt(content, position);
    MakeContentAppearAt(content, rotation);
}

void ArSessionOrigin::SetScale(float scale) { GetTransform().SetLocalScale(Vector3(scale)); }
float ArSessionOrigin::Scale() const { return GetTransform().LocalScale().x; }

}  // namespace korvan::ar
