#pragma once
// Transform: an object's pose relative to its parent, and its place in the hierarchy.

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace korvan::engine {

// The first component of every GameObject; it cannot be added, copied apart or destroyed on its
// own. Main-thread only. Positions in metres, angles in degrees, axes as in Math.h.
//
// The local pose (position, rotation, scale) is stored; world values are derived through the
// parents. HasChanged() starts true and is set by every change of the pose, also by a change of an
// ancestor's pose and by reparenting; only code clears it.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    // Each angle in [0, 360).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // The world scale as far as a scale vector can express it (exact without rotated, non-uniform
    // scaled parents).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3Forward; }
    Vector3 Up() const { return Rotation() * Vector3Up; }
    Vector3 Right() const { return Rotation() * Vector3Right; }

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    // Points take position, rotation and scale; directions only rotation; vectors rotation and scale.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // Turns forward towards `worldPosition`, with up as close to `worldUp` as possible.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3Up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3Up);

    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }

    // Hierarchy. The parent is none for a root object.
    Ref<Transform> Parent() const { return parent_; }
    // Moves this object under `parent` (none: to the root of its scene), as the last child. With
    // `worldPositionStays` the world pose is kept and the local one recomputed; otherwise the local
    // values are kept. A parent that is this object or one of its descendants fails with
    // std::invalid_argument.
    void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Fails with std::out_of_range for an index outside 0..ChildCount()-1.
    Transform& GetChild(int index) const;
    std::vector<Ref<Transform>> Children() const;
    // The position among the parent's children, or among the scene's root objects.
    int GetSiblingIndex() const;
    // Clamped into the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Whether this is `ancestor` or below it.
    bool IsChildOf(const Transform& ancestor) const;
    // A child by name, or a descendant by a path of names "a/b/c"; inactive ones included.
    Ref<Transform> Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class detail::Core;
    Transform();

    // Sets HasChanged and forgets the world matrix, here and below.
    void MarkChanged();
    std::vector<Transform*>& Siblings() const;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    bool hasChanged_ = true;
    // LocalToWorldMatrix, kept until this pose or an ancestor's changes (MarkChanged).
    mutable glm::mat4 world_{1.0f};
    mutable bool worldValid_ = false;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace korvan::engine
