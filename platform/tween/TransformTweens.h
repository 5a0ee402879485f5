#pragma once
// Tweens of a transform's pose. Each is registered, targets the transform (Tweens::KillTarget)
// and kills itself without completing once the transform's object is destroyed.

#include <memory>

#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace korvan::tween {

std::shared_ptr<Tweener<Vector3>> Move(engine::Transform& transform, Vector3 end, double duration);
std::shared_ptr<Tweener<Vector3>> LocalMove(engine::Transform& transform, Vector3 end, double duration);
std::shared_ptr<Tweener<float>> LocalMoveX(engine::Transform& transform, float end, double duration);
std::shared_ptr<Tweener<Vector3>> Scale(engine::Transform& transform, Vector3 end, double duration);
// Through Euler angles: 720 degrees about one axis turn twice.
std::shared_ptr<Tweener<Vector3>> LocalRotate(engine::Transform& transform, Vector3 endDegrees,
                                                      double duration);
// The shorter way to `end`.
std::shared_ptr<Tweener<Quaternion>> LocalRotateQuaternion(engine::Transform& transform,
                                                                   Quaternion end, double duration);

// A registered tween that targets `component` and is killed, not completed, when it is destroyed.
template <class T, class C>
std::shared_ptr<Tweener<T>> ToOf(C& component, std::function<T(C&)> get, std::function<void(C&, const T&)> set,
                                 T end, double duration) {
    engine::Ref<C> ref(component);
    auto tween = std::make_shared<Tweener<T>>(
        [ref, get]() { return ref ? get(*ref.Get()) : T{}; },
        [ref, set](const T& value) {
            if (ref) set(*ref.Get(), value);
        },
        end, duration);
    // The tween holds no strong cycle: its own setter stops it once the target is gone.
    std::weak_ptr<Tweener<T>> weak = tween;
    tween->SetTarget(&component);
    Tweens::Add(tween);
    auto guard = [ref, weak] {
        if (!ref)
            if (auto t = weak.lock()) t->Kill(false);
    };
    tween->OnUpdate(guard);
    return tween;
}

}  // namespace korvan::tween
