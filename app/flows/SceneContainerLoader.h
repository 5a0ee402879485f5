#pragma once
// Scenes whose objects get a dependency container of their own, opened additively over the app.
// A scene registered here builds its container before its content: the bindings handed to the
// load first, then the scene's installers; the container's parent is the one the loader was made
// with (the project's), never the container of the scene that asked. The container is initialised
// once the content is built and disposed when the scene is unloaded.
//
// Main thread only. The registration belongs to the running engine, like the build list.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Scene.h"

namespace korvan::app {

class SceneContainerLoader {
public:
    using Bindings = std::function<void(di::DiContainer&)>;
    using Content = std::function<void(engine::Scene, di::DiContainer&)>;

    // Adds the scene to the engine's build list (see SceneManager::AddToBuild).
    static int AddToBuild(std::string name, std::vector<std::shared_ptr<di::IInstaller>> installers,
                          Content content = {});
    // The container of a loaded scene registered here; none for any other scene.
    static std::shared_ptr<di::DiContainer> ContainerOf(engine::Scene scene);

    using Inject = di::Inject<di::DiContainer>;
    explicit SceneContainerLoader(std::shared_ptr<di::DiContainer> parent);

    // Loads the scene additively; `bindings` (may be empty) go into its container before its
    // installers. An unknown name fails with std::invalid_argument; a failing installer fails the
    // operation.
    std::shared_ptr<engine::AsyncOperation> LoadSceneAdditive(std::string_view name, Bindings bindings);

    // Whether a scene of that name is loaded (not merely loading).
    static bool IsLoaded(std::string_view name);
    static std::shared_ptr<engine::AsyncOperation> Unload(std::string_view name);
    static bool SetActive(std::string_view name);

private:
    std::weak_ptr<di::DiContainer> parent_;  // the loader usually lives in it
};

}  // namespace korvan::app
