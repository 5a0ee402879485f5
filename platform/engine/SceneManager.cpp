/*
 * Queues scene loads and unloads and carries them out step by step. The SceneManager functions
 * check a request, append a SceneOperation to the core's queue and hand back its AsyncOperation.
 * Each RunSceneOperations call advances the front entry by one step, so a request behind it waits
 * until that entry has finished or failed. The scenes map holds the data and sceneOrder the load
 * order, and both must change together. Scene objects carry just a handle and look their data up
 * again on each query.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace detail {

// The handle comes from a counter that moves on with each call, so a handle left over from an
// erased scene does not match a later one made here. The caller still has to enter the scene in
// sceneOrder.
int Core::NewScene(std::string name, int buildIndex) {
    const int handle = nextSceneHandle++;
    auto& scene = scenes[handle];
    scene.handle = handle;
    scene.name = std::move(name);
    scene.buildIndex = buildIndex;
    return handle;
}

// Nothing is loaded yet. The index must already be checked, because AdvanceLoad uses it much
// later. The queue entry and the caller share one AsyncOperation, which is how the caller learns
// the outcome.
std::shared_ptr<AsyncOperation> Core::QueueLoad(int buildIndex, LoadSceneMode mode) {
    SceneOperation operation;
    operation.kind = SceneOperation::Kind::Load;
    operation.buildIndex = buildIndex;
    operation.mode = mode;
    operation.operation = std::make_shared<AsyncOperation>();
    sceneOperations.push_back(operation);
    return operation.operation;
}

void Core::RunSceneOperations() {
    if (sceneOperations.empty()) return;
    SceneOperation& head = sceneOperations.front();
    std::exception_ptr error;
    bool done = false;
    try {
        done = head.kind == SceneOperation::Kind::Load ? AdvanceLoad(head) : AdvanceUnload(head);
    } catch (...) {
        // A failure also counts as done; otherwise the failed entry would stay at the front and
        // block the queue.
        error = std::current_exception();
        done = true;
    }
    if (!done) return;
    // pop_front destroys head, so the shared operation is copied out first. Popping before
    // Complete means a listener runs with this entry already gone from the queue.
    auto operation = head.operation;
    sceneOperations.pop_front();
    if (error) LogCallbackFailure("a scene operation", error);
    Guarded("a scene operation's completion listener", [&] { operation->Complete(error); });
}

// Called twice per load: the first call creates the scene and returns false, which keeps the entry
// at the front; the second does the rest.
bool Core::AdvanceLoad(SceneOperation& operation) {
    // A copy: a builder may add to the build list.
    const auto [name, builder] = build.at(static_cast<size_t>(operation.buildIndex));
    if (operation.step == 0) {
        operation.sceneHandle = NewScene(name, operation.buildIndex);
        sceneOrder.push_back(operation.sceneHandle);
        operation.step = 1;
        operation.operation->SetProgress(0.5f);
        return false;
    }

    const int handle = operation.sceneHandle;
    if (operation.mode == LoadSceneMode::Single) {
        // RemoveScene erases from sceneOrder, so the loop runs over a copy. With order {1, 2, 3}
        // and 3 loading, 1 and 2 go and {3} remains.
        const std::vector<int> others = sceneOrder;
        for (int other : others) {
            if (other == handle) continue;
            // Objects go first, then the event, then the data, so a listener can still read the
            // name of the emptied scene.
            DestroySceneObjects(other);
            Guarded("a scene-unloaded listener", [&] { sceneUnloaded.Invoke(Scene(other)); });
            RemoveScene(other);
        }
    }

    // A builder's exception is held back so that the scene still becomes loaded and the listeners
    // still run; it is rethrown at the end.
    std::exception_ptr builderError;
    FindScene(handle)->building = true;
    creationScenes.push_back(handle);
    try {
        if (builder) builder(Scene(handle));
    } catch (...) {
        builderError = std::current_exception();
    }
    // Reached on success and on failure alike, since the catch above swallows the exception. A
    // leftover entry would leave this scene marked as the one being built.
    creationScenes.pop_back();
    // Looked up afresh, because the builder ran foreign code that may have removed the scene.
    SceneData* scene = FindScene(handle);
    if (!scene) {
        // The builder's own calls unloaded the scene again.
        if (builderError) std::rethrow_exception(builderError);
        throw std::logic_error("scene '" + name + "' was unloaded while it was being built");
    }
    scene->building = false;
    scene->loaded = true;
    // Refs are collected before any SyncLifecycle call, since callbacks may change scene->roots or
    // destroy a later root; the test in the loop skips those destroyed.
    std::vector<Ref<GameObject>> roots;
    for (Transform* root : scene->roots) roots.emplace_back(root->gameObject_);
    for (auto& root : roots)
        if (root) root->SyncLifecycle();
    // An additive load takes over only when the active handle no longer names a scene. After a
    // single load the old active scene is already removed, so the switch is needed.
    if (operation.mode == LoadSceneMode::Single || !FindScene(activeScene)) SetActive(handle);
    Guarded("a scene-loaded listener", [&] { sceneLoaded.Invoke(Scene(handle), operation.mode); });
    if (builderError) std::rethrow_exception(builderError);
    return true;
}

// Validity is tested again because time has passed since the request: two requests for one scene
// can both be accepted, and the second then fails here.
bool Core::AdvanceUnload(SceneOperation& operation) {
    const int handle = operation.sceneHandle;
    if (!FindScene(handle)) throw std::invalid_argument("the scene to unload was already unloaded");
    if (sceneOrder.size() <= 1) throw std::logic_error("the only loaded scene cannot be unloaded");
    DestroySceneObjects(handle);
    Guarded("a scene-unloaded listener", [&] { sceneUnloaded.Invoke(Scene(handle)); });
    RemoveScene(handle);
    // Runs after the removal so that front() is a remaining scene. With order {4, 5, 6} and 4
    // active, unloading 4 makes 5 active.
    if (activeScene == handle && !sceneOrder.empty()) SetActive(sceneOrder.front());
    return true;
}

// Lookups by name call scenes.at for each handle in sceneOrder, so a handle left there would make
// them throw. activeScene is left for the caller to correct.
void Core::RemoveScene(int handle) {
    std::erase(sceneOrder, handle);
    scenes.erase(handle);
}

// Setting the same scene again fires no event. The field changes before the event, so listeners
// already see the new active scene.
void Core::SetActive(int handle) {
    if (handle == activeScene) return;
    const int previous = activeScene;
    activeScene = handle;
    Guarded("an active-scene listener", [&] { activeSceneChanged.Invoke(Scene(previous), Scene(handle)); });
}

}  // namespace detail

// Without a running engine TryCurrent gives null and the answer is false. The other queries below
// fall back in the same way, to false, an empty name, -1, 0 or an empty list.
bool Scene::IsValid() const {
    auto* core = detail::Core::TryCurrent();
    return core && core->FindScene(handle_);
}

bool Scene::IsLoaded() const {
    auto* core = detail::Core::TryCurrent();
    auto* scene = core ? core->FindScene(handle_) : nullptr;
    return scene && scene->loaded;
}

std::string Scene::Name() const {
    auto* core = detail::Core::TryCurrent();
    auto* scene = core ? core->FindScene(handle_) : nullptr;
    return scene ? scene->name : std::string();
}

int Scene::BuildIndex() const {
    auto* core = detail::Core::TryCurrent();
    auto* scene = core ? core->FindScene(handle_) : nullptr;
    return scene ? scene->buildIndex : -1;
}

int Scene::RootCount() const {
    auto* core = detail::Core::TryCurrent();
    auto* scene = core ? core->FindScene(handle_) : nullptr;
    return scene ? static_cast<int>(scene->roots.size()) : 0;
}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> result;
    auto* core = detail::Core::TryCurrent();
    if (auto* scene = core ? core->FindScene(handle_) : nullptr)
        for (Transform* root : scene->roots) result.emplace_back(&root->GetGameObject());
    return result;
}

// Unique names keep loading by name unambiguous. The index is the entry's position, so the third
// scene added gets 2.
int SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
    auto& core = detail::Core::Current();
    for (auto& entry : core.build)
        if (entry.first == name) throw std::invalid_argument("scene '" + name + "' is already in the build");
    core.build.emplace_back(std::move(name), std::move(builder));
    return static_cast<int>(core.build.size()) - 1;
}

int SceneManager::SceneCountInBuild() { return static_cast<int>(detail::Core::Current().build.size()); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto& core = detail::Core::Current();
    for (size_t i = 0; i < core.build.size(); ++i)
        if (core.build[i].first == name) return core.QueueLoad(static_cast<int>(i), mode);
    throw std::invalid_argument("no scene named '" + std::string(name) + "' in the build");
}

// The range is checked now so that the caller gets the exception directly instead of a failed
// operation frames later. With three scenes, 0 to 2 pass.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto& core = detail::Core::Current();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(core.build.size()))
        throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex) + " in the build");
    return core.QueueLoad(buildIndex, mode);
}

// keepScene is refused as if it were not loaded, even when FindScene knows it.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto& core = detail::Core::Current();
    if (!core.FindScene(scene.Handle()) || scene.Handle() == core.keepScene)
        throw std::invalid_argument("the scene to unload is not loaded");
    detail::SceneOperation operation;
    operation.kind = detail::SceneOperation::Kind::Unload;
    operation.sceneHandle = scene.Handle();
    operation.operation = std::make_shared<AsyncOperation>();
    core.sceneOperations.push_back(operation);
    return operation.operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene scene = GetSceneByName(name);
    if (!scene.IsValid()) throw std::invalid_argument("no loaded scene named '" + std::string(name) + "'");
    return UnloadSceneAsync(scene);
}

Scene SceneManager::GetActiveScene() { return detail::Core::SceneOf(detail::Core::Current().activeScene); }

// A scene still waiting for the second step of its load is valid but not loaded, so it is refused.
bool SceneManager::SetActiveScene(Scene scene) {
    auto& core = detail::Core::Current();
    auto* data = core.FindScene(scene.Handle());
    if (!data || !data->loaded || scene.Handle() == core.keepScene) return false;
    core.SetActive(scene.Handle());
    return true;
}

// A build scene loaded additively twice appears twice under one name; the earlier load wins.
Scene SceneManager::GetSceneByName(std::string_view name) {
    auto& core = detail::Core::Current();
    for (int handle : core.sceneOrder)
        if (core.scenes.at(handle).name == name) return detail::Core::SceneOf(handle);
    return {};
}

// Scenes outside the build list carry -1, so the test for 0 or more keeps a search for -1 from
// matching them.
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    auto& core = detail::Core::Current();
    for (int handle : core.sceneOrder)
        if (core.scenes.at(handle).buildIndex == buildIndex && buildIndex >= 0) return detail::Core::SceneOf(handle);
    return {};
}

int SceneManager::SceneCount() { return static_cast<int>(detail::Core::Current().sceneOrder.size()); }

// Positions shift when a scene is unloaded: with {4, 5, 6}, removing 4 makes index 0 mean 5.
Scene SceneManager::GetSceneAt(int index) {
    auto& core = detail::Core::Current();
    if (index < 0 || index >= static_cast<int>(core.sceneOrder.size()))
        throw std::out_of_range("no loaded scene at " + std::to_string(index));
    return detail::Core::SceneOf(core.sceneOrder[static_cast<size_t>(index)]);
}

IEvent<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return detail::Core::Current().sceneLoaded; }
IEvent<Scene>& SceneManager::SceneUnloaded() { return detail::Core::Current().sceneUnloaded; }
IEvent<Scene, Scene>& SceneManager::ActiveSceneChanged() { return detail::Core::Current().activeSceneChanged; }

}  // namespace korvan::engine
