/*
 * Stores each object's local pose and derives world values by walking up the parent chain. Setters
 * for world values convert into the parent's space and end in the local setters, which call
 * MarkChanged to flag the subtree and drop its cached matrices. The hierarchy is kept twice, as
 * parent_ and as the parent's children_ or the scene's root list, and SetParent updates both
 * sides. Code that writes the pose fields directly must call MarkChanged itself.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace {

// For example, {6, 4, 5} divided by {2, 0, 1} gives {3, 4, 5}.
Vector3 DivideScale(const Vector3& value, const Vector3& scale) {
    // A zero scale has no inverse; the value stays as it is on that axis.
    return {scale.x != 0 ? value.x / scale.x : value.x, scale.y != 0 ? value.y / scale.y : value.y,
            scale.z != 0 ? value.z / scale.z : value.z};
}

}  // namespace

Transform::Transform() { takesPart_ = false; }

// Goes through the whole subtree even where the matrix is already invalid, since a child's
// hasChanged_ may have been cleared separately and must be set again.
void Transform::MarkChanged() {
    hasChanged_ = true;
    worldValid_ = false;
    for (Transform* child : children_) child->MarkChanged();
}

// Storing an equal value returns early, so it neither sets HasChanged nor costs a walk through the
// subtree.
void Transform::SetLocalPosition(const Vector3& position) {
    if (position == localPosition_) return;
    localPosition_ = position;
    MarkChanged();
}

// Normalizing before comparing means a longer quaternion for the same rotation, such as (2, 0, 0,
// 0) against (1, 0, 0, 0), counts as no change.
void Transform::SetLocalRotation(const Quaternion& rotation) {
    const Quaternion normalized = glm::normalize(rotation);
    if (normalized == localRotation_) return;
    localRotation_ = normalized;
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    MarkChanged();
}

Vector3 Transform::LocalEulerAngles() const { return QuaternionToEuler(localRotation_); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetLocalPosition(position);
    SetLocalRotation(rotation);
}

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

// The parent's rotation goes on the left because it applies after the local one. Normalizing keeps
// rounding errors from growing along a deep chain.
Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

// Takes the parent's rotation off: with the parent at 90 degrees about up, a world rotation of 120
// about the same axis is stored as 30.
void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

Vector3 Transform::EulerAngles() const { return QuaternionToEuler(Rotation()); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }

// The world position does not depend on this object's own rotation, so the second call does not
// disturb the first.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// The transpose serves as the inverse because the matrix is a pure rotation. An unrotated scale of
// 3 under a parent scaled by 2 gives 6.
Vector3 Transform::LossyScale() const {
    // Undo the world rotation from the world matrix; the diagonal that is left is the scale.
    const glm::mat3 scaled = glm::transpose(glm::mat3_cast(Rotation())) * glm::mat3(LocalToWorldMatrix());
    return {scaled[0][0], scaled[1][1], scaled[2][2]};
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Kept: cameras ask for it for every renderer they draw, every render.
    if (worldValid_) return world_;
    const glm::mat3 rotation = glm::mat3_cast(localRotation_);
    glm::mat4 local(1.0f);
    // glm matrices are indexed by column, so scaling each rotation column applies scale before
    // rotation.
    for (int axis = 0; axis < 3; ++axis) local[axis] = Vector4(rotation[axis] * localScale_[axis], 0.0f);
    local[3] = Vector4(localPosition_, 1.0f);
    // The recursion also fills the caches of the ancestors, so siblings asked next reuse the
    // parent's matrix.
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldValid_ = true;
    return world_;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// Scale, then rotation, then position, level by level up to the root. Unrotated at x 1 with scale
// 2, the point x 3 becomes 7.
Vector3 Transform::TransformPoint(const Vector3& point) const {
    const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * point);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Recurses first, so the root's pose is undone before the poses below it. It reverses
// TransformPoint: 7 becomes (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    return DivideScale(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

// Same steps as TransformPoint without the position, so with scale 2 a vector of 3 becomes 6.
Vector3 Transform::TransformVector(const Vector3& vector) const {
    const Vector3 inParent = localRotation_ * (localScale_ * vector);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
    return DivideScale(glm::inverse(localRotation_) * inParent, localScale_);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - Position();
    // A squared length under 1e-12 is a distance under 1e-6, too short to give a direction; the
    // rotation then stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.Position(), worldUp); }

// Returns the live list, so edits through it change the hierarchy. Which list it is depends on the
// current parent_.
std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : detail::Core::Current().RootsOf(gameObject_->sceneHandle_);
}

void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays) {
    Transform* target = parent.Get();
    if (target == parent_) return;
    // IsChildOf is also true for the object itself, so this one test covers both cases. A cycle
    // would make the walks along parents and children endless.
    if (target && target->IsChildOf(*this))
        throw std::invalid_argument("'" + gameObject_->Name() + "' cannot become a child of itself or of its descendants");

    // The world pose is derived through the old parent, so it must be read before the links
    // change.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();

    auto& core = detail::Core::Current();
    // Must come before parent_ is assigned, or Siblings would return the new list and the old one
    // would keep this object.
    std::erase(Siblings(), this);
    parent_ = target;
    if (target) {
        target->children_.push_back(this);
        // The whole subtree joins the new parent's scene. Without a new parent the object keeps
        // its scene and just joins that scene's roots.
        core.SetSceneOfSubtree(*this, target->gameObject_->sceneHandle_);
    } else {
        core.RootsOf(gameObject_->sceneHandle_).push_back(this);
    }
    if (worldPositionStays) {
        // Writes the fields directly, leaving a single MarkChanged for all three. World x 10 under
        // an unrotated parent at x 4 with scale 2 becomes local 3.
        localPosition_ = target ? target->InverseTransformPoint(position) : position;
        localRotation_ = target ? glm::normalize(glm::inverse(target->Rotation()) * rotation) : rotation;
        localScale_ = target ? DivideScale(scale, target->LossyScale()) : scale;
    }
    // Needed even when the local values are kept, because the world matrix now depends on another
    // parent.
    MarkChanged();
    gameObject_->SyncLifecycle();
}

Transform& Transform::Root() {
    Transform* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("child " + std::to_string(index) + " of '" + gameObject_->Name() + "', which has " +
                                std::to_string(ChildCount()));
    return *children_[static_cast<size_t>(index)];
}

std::vector<Ref<Transform>> Transform::Children() const { return {children_.begin(), children_.end()}; }

int Transform::GetSiblingIndex() const {
    auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts positions after the object has been taken out: moving A to 2 in A, B, C, D
// gives B, C, A, D. The clamp to the old size minus one therefore still allows the end.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int last = static_cast<int>(siblings.size()) - 1;
    index = std::clamp(index, 0, last);
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size()) - 1); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Takes one name per round and goes into the first child that matches, without trying a later
// child of the same name if the rest of the path fails. An empty path finds nothing, as the search
// never leaves this object.
Ref<Transform> Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject_->Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace korvan::engine

