/*
 * Gives each loaded copy of a registered scene its own container. LoadSceneAdditive queues the
 * parent and the extra bindings, then asks the engine for the scene; the engine later calls Build,
 * which takes the oldest queue entry and stores the new context under the scene's handle. The
 * unload event finds the context by the same handle and disposes it. The pairing relies on scenes
 * being built in the order they were requested.
 */
#include "app/flows/SceneContainerLoader.h"

#include <deque>
#include <map>
#include <stdexcept>

#include "platform/di/DiException.h"
#include "platform/di/SceneContext.h"
#include "platform/engine/SceneManager.h"

namespace korvan::app {
namespace {

// What one load request hands over to Build. The weak parent keeps a waiting request from holding
// the container alive.
struct PendingLoad {
    std::weak_ptr<di::DiContainer> parent;
    SceneContainerLoader::Bindings bindings;
};

// One registered scene: owned by its builder in the engine's build list, so it ends with the
// running engine and takes the containers of its loaded copies with it.
struct RegisteredScene {
    std::string name;
    std::vector<std::shared_ptr<di::IInstaller>> installers;
    SceneContainerLoader::Content content;
    std::deque<PendingLoad> pending;  // one per requested load, in request order
    std::map<int, std::unique_ptr<di::SceneContext>> contexts;  // by scene handle
    DisposablePtr unloaded;

    ~RegisteredScene() {
        // The subscription ends first, so no unload event can change the map while the loop runs
        // over it.
        if (unloaded) unloaded->Dispose();
        for (auto& [handle, context] : contexts) context->Dispose();
    }
};

// Weak entries let a registration end with the engine's build list; an entry left behind then
// locks to null, just like an unknown name.
std::map<std::string, std::weak_ptr<RegisteredScene>, std::less<>>& Registry() {
    static std::map<std::string, std::weak_ptr<RegisteredScene>, std::less<>> registry;
    return registry;
}

std::shared_ptr<RegisteredScene> Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second.lock();
}

void Build(RegisteredScene& scene, engine::Scene handle) {
    PendingLoad load;
    if (!scene.pending.empty()) {
        load = std::move(scene.pending.front());
        scene.pending.pop_front();
    }
    auto parent = load.parent.lock();
    // A load that was not queued by LoadSceneAdditive has an empty parent and fails here as well.
    if (!parent) throw di::DiException("The container that scene \"" + scene.name + "\" was loaded under is gone");
    auto context = std::make_unique<di::SceneContext>(parent);
    if (load.bindings) context->AddExtraBindings(load.bindings);
    context->Installers() = scene.installers;
    context->Install();
    // Stored before the content is built, so that ContainerOf already finds the container while
    // the content is being made.
    auto& stored = scene.contexts[handle.Handle()] = std::move(context);
    if (scene.content) scene.content(handle, *stored->Container());
    stored->Initialize();
}

}  // namespace

int SceneContainerLoader::AddToBuild(std::string name, std::vector<std::shared_ptr<di::IInstaller>> installers,
                                     Content content) {
    auto scene = std::make_shared<RegisteredScene>();
    scene->name = name;
    scene->installers = std::move(installers);
    scene->content = std::move(content);
    // The builder holds the scene strongly and is what keeps the registration alive.
    const int index = engine::SceneManager::AddToBuild(name, [scene](engine::Scene handle) { Build(*scene, handle); });
    // The subscription is stored in the scene itself, so a strong capture would be a cycle that
    // never frees it.
    std::weak_ptr<RegisteredScene> weak = scene;
    scene->unloaded = engine::SceneManager::SceneUnloaded().Subscribe([weak](engine::Scene handle) {
        auto registered = weak.lock();
        if (!registered) return;
        auto it = registered->contexts.find(handle.Handle());
        if (it == registered->contexts.end()) return;
        // Moved out and erased before disposal, so that nothing looked up during Dispose gets a
        // container that is going away.
        auto context = std::move(it->second);
        registered->contexts.erase(it);
        context->Dispose();
    });
    Registry()[name] = scene;
    return index;
}

std::shared_ptr<di::DiContainer> SceneContainerLoader::ContainerOf(engine::Scene scene) {
    if (!scene.IsValid()) return nullptr;
    auto registered = Find(scene.Name());
    if (!registered) return nullptr;
    auto it = registered->contexts.find(scene.Handle());
    return it == registered->contexts.end() ? nullptr : it->second->Container();
}

SceneContainerLoader::SceneContainerLoader(std::shared_ptr<di::DiContainer> parent) : parent_(std::move(parent)) {}

std::shared_ptr<engine::AsyncOperation> SceneContainerLoader::LoadSceneAdditive(std::string_view name,
                                                                                Bindings bindings) {
    auto registered = Find(name);
    if (!registered)
        throw std::invalid_argument("Scene \"" + std::string(name) + "\" has no container of its own to load");
    // Queued before the engine is asked, so that the entry is there whenever Build runs.
    registered->pending.push_back({parent_, std::move(bindings)});
    try {
        return engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    } catch (...) {
        // A load that never started must not leave its entry behind, or the next load of this
        // scene would get its bindings.
        registered->pending.pop_back();
        throw;
    }
}

bool SceneContainerLoader::IsLoaded(std::string_view name) {
    return engine::SceneManager::GetSceneByName(name).IsLoaded();
}

// The container is disposed by the unload event, not here, so it lives until the engine has
// unloaded the scene.
std::shared_ptr<engine::AsyncOperation> SceneContainerLoader::Unload(std::string_view name) {
    return engine::SceneManager::UnloadSceneAsync(name);
}

bool SceneContainerLoader::SetActive(std::string_view name) {
    return engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(name));
}

}  // namespace korvan::app
