#pragma once
// A loaded glTF scene, as its downloaders hand it to a spot.

#include "platform/engine/GameObject.h"

namespace korvan {

struct GLTFSceneWrapper {
    explicit GLTFSceneWrapper(engine::Ref<engine::GameObject> scene) : Scene(scene) {}
    // The root object of the scene; none once destroyed.
    const engine::Ref<engine::GameObject> Scene;
};

}  // namespace korvan
