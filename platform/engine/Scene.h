#pragma once
// Scene: a handle to one loaded (or loading) scene.

#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace korvan::engine {

class GameObject;
namespace detail {
class Core;
}

// A value handle, cheap to copy; it turns invalid once its scene is unloaded. Main-thread only.
class Scene {
public:
    Scene() = default;  // an invalid scene

    // The scene is known to the running engine (loading or loaded).
    bool IsValid() const;
    bool IsLoaded() const;
    // Empty for an invalid scene.
    std::string Name() const;
    // The scene's place in the build list; -1 for scenes not made from it.
    int BuildIndex() const;
    int Handle() const { return handle_; }
    int RootCount() const;
    std::vector<Ref<GameObject>> GetRootGameObjects() const;

    friend bool operator==(const Scene&, const Scene&) = default;

private:
    friend class detail::Core;
    explicit Scene(int handle) : handle_(handle) {}

    int handle_ = 0;
};

}  // namespace korvan::engine
