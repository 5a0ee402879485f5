/*
 * Builds tweens for a transform's position, scale and rotation by handing ToOf a getter and a
 * setter for one property. The getter is read once, when the tween begins, and the setter then
 * receives each mixed value. The value type picks the mixing: vectors go component by component,
 * quaternions by slerp.
 */
#include "platform/tween/TransformTweens.h"

#include <glm/gtc/quaternion.hpp>

namespace korvan::tween {

using engine::Transform;



std::shared_ptr<Tweener<Vector3>> Move(Transform& transform, Vector3 end, double duration) {
    return ToOf<Vector3, Transform>(
        transform, [](Transform& t) { return t.Position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); }, end, duration);
}

std::shared_ptr<Tweener<Vector3>> LocalMove(Transform& transform, Vector3 end, double duration) {
    return ToOf<Vector3, Transform>(
        transform, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }, end, duration);
}

std::shared_ptr<Tweener<float>> LocalMoveX(Transform& transform, float end, double duration) {
    return ToOf<float, Transform>(
        transform, [](Transform& t) { return t.LocalPosition().x; },
        [](Transform& t, const float& x) {
            // The whole position is read again on each write and only x replaced, so changes made
            // to y and z while the tween runs are kept.
            Vector3 p = t.LocalPosition();
            p.x = x;
            t.SetLocalPosition(p);
        },
        end, duration);
}

std::shared_ptr<Tweener<Vector3>> Scale(Transform& transform, Vector3 end, double duration) {
    return ToOf<Vector3, Transform>(
        transform, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); }, end, duration);
}

// Mixes the three angles as plain numbers, so the path depends on the angles the getter returns:
// from 350 to 10 it turns back through 180, not forward by 20.
std::shared_ptr<Tweener<Vector3>> LocalRotate(Transform& transform, Vector3 endDegrees, double duration) {
    return ToOf<Vector3, Transform>(
        transform, [](Transform& t) { return t.LocalEulerAngles(); },
        [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); }, endDegrees, duration);
}

std::shared_ptr<Tweener<Quaternion>> LocalRotateQuaternion(Transform& transform, Quaternion end, double duration) {
    return ToOf<Quaternion, Transform>(
        transform, [](Transform& t) { return t.LocalRotation(); },
        [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); }, end, duration);
}

}  // namespace korvan::tween
