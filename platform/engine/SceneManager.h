#pragma once
// SceneManager: the build list of scenes, asynchronous loading and unloading, the active scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

namespace korvan::engine {

enum class LoadSceneMode {
    Single,    // unloads every loaded scene (objects kept across scenes excepted) first
    Additive,  // adds the scene; the active scene stays
};

// Fills a scene with its content. Root objects it creates land in `scene`; their components'
// callbacks run once the builder has returned.
using SceneBuilder = std::function<void(Scene scene)>;

// Facade over the running engine's scenes; main-thread only. The engine starts with one empty,
// active scene outside the build list.
//
// Timing: operations run one after another in request order, at the start of frames. A load
// takes two frames: in the first the scene appears, not yet loaded (progress 0.5); in the second
// a single load unloads the other scenes, the builder runs, the scene becomes loaded, SceneLoaded
// fires and the operation completes. An unload takes one frame: the scene's objects are destroyed
// (with their callbacks), SceneUnloaded fires and the operation completes. A builder that throws
// is logged and fails the operation; the scene stays loaded with what was built.
class SceneManager {
public:
    // Adds a scene to the build list and returns its build index (0, 1, ... in call order). A name
    // used before fails with std::invalid_argument.
    static int AddToBuild(std::string name, SceneBuilder builder);
    static int SceneCountInBuild();

    // An unknown name or index fails with std::invalid_argument.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // A scene that is not valid fails with std::invalid_argument. Unloading the only loaded scene
    // fails the operation with std::logic_error.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    // False (and nothing changes) for a scene that is not loaded.
    static bool SetActiveScene(Scene scene);
    // The first valid scene of that name or build index, else an invalid scene.
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    // The valid scenes in load order (objects kept across scenes are in none of them).
    static int SceneCount();
    static Scene GetSceneAt(int index);

    static IEvent<Scene, LoadSceneMode>& SceneLoaded();
    static IEvent<Scene>& SceneUnloaded();
    // (previous, next); previous is no longer valid when the change came from unloading it.
    static IEvent<Scene, Scene>& ActiveSceneChanged();
};

}  // namespace korvan::engine
