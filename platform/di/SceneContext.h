#pragma once
// The container side of a scene: a container parented to the project container, or to another
// scene's container for scenes that build on it. The scene loader owns the context, gives it the
// scene's installers and any extra bindings, installs and initialises it, and disposes it when
// the scene is unloaded.

#include <functional>
#include <memory>
#include <vector>

#include "platform/di/Context.h"

namespace korvan::di {

class SceneContext : public Context {
public:
    explicit SceneContext(std::shared_ptr<DiContainer> parent);

    // Bindings added by the loader; they run before the scene's installers, so an installer's
    // IfNotBound fallback leaves them in place.
    void AddExtraBindings(std::function<void(DiContainer&)> install);

    // Runs the extra bindings and the installers and creates the eager objects.
    void Install();
    // Install() then Initialize().
    void Run();

private:
    std::shared_ptr<DiContainer> parent_;
    std::vector<std::function<void(DiContainer&)>> extraBindings_;
};

}  // namespace korvan::di
