#pragma once
// The running engine's state, shared by the engine's own sources. Not for use outside
// platform/engine.

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/rx/MainThreadQueue.h"
#include "platform/rx/Observable.h"

namespace korvan::engine::detail {

// Routes log messages written on other threads to the listeners through `queue`, which the main
// thread (the calling one) drains; null when the runtime ends.
void SetLogMainThread(rx::MainThreadQueuePtr queue);

// AddTo for scene objects: disposes `disposable` when `destroyed` fires.
DisposablePtr TieToDestroy(DisposablePtr disposable, IEvent<>& destroyed);

// Logs a failed engine callback, described by `what` ("Update of Spinner"), at exception level.
void LogCallbackFailure(std::string_view what, const std::exception_ptr& error);

// Brings Input's state to the new frame: last frame's ended touches and key transitions go, the
// injected events queued since take effect (Input.cpp).
void AdvanceInput(Core& core);

// Runs an engine callback; an exception is logged and swallowed so that the frame goes on.
template <typename F>
void Guarded(std::string_view what, F&& f) {
    try {
        f();
    } catch (...) {
        LogCallbackFailure(what, std::current_exception());
    }
}

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    bool building = false;  // the builder runs: callbacks of the scene's objects wait
    std::vector<Transform*> roots;
};

struct SceneOperation {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    int sceneHandle = 0;  // the scene to unload, or the scene a load created
    int step = 0;
    std::shared_ptr<AsyncOperation> operation;
};

struct FrameHook {
    int64_t firstFrame = 0;
    std::function<void()> action;
    bool removed = false;
};
using HookList = std::map<uint64_t, std::shared_ptr<FrameHook>>;  // ordered by registration

using PrefValue = std::variant<std::string, int, float>;

class Core {
public:
    Core(Runtime& runtime, RuntimeSettings settings);
    ~Core();

    // Fails with std::logic_error while no runtime runs.
    static Core& Current();
    static Core* TryCurrent();

    // Frame loop.
    void Step(double deltaTime);
    void RunHooks(HookList& hooks);
    DisposablePtr AddHook(HookList& hooks, std::function<void()> action);
    void RunPosted();
    void RunPendingStarts();
    void RunComponents(Lifecycle step);
    void RunDestroyQueue();
    void Shutdown();

    // Objects.
    // With `building`, the new object's subtree holds its callbacks until FinishBuilding.
    GameObject& CreateObject(std::string name, Transform* parent, bool building = false);
    void FinishBuilding(GameObject& root);
    void AbandonBuilding(GameObject& root);
    void Free(GameObject& object);
    int CreationScene() const;
    SceneData* FindScene(int handle);
    std::vector<Transform*>& RootsOf(int sceneHandle);
    // Moves a root object's subtree into another scene's roots (as the last one).
    void MoveRoot(Transform& root, int sceneHandle);
    void SetSceneOfSubtree(Transform& transform, int sceneHandle);
    void DestroySceneObjects(int sceneHandle);

    // Scenes.
    int NewScene(std::string name, int buildIndex);
    void RunSceneOperations();
    bool AdvanceLoad(SceneOperation& operation);
    bool AdvanceUnload(SceneOperation& operation);
    void RemoveScene(int handle);
    void SetActive(int handle);
    std::shared_ptr<AsyncOperation> QueueLoad(int buildIndex, LoadSceneMode mode);

    // Preferences.
    void LoadPrefs();
    void SavePrefs();
    std::string PrefsPath();

    std::string ResolveFolder(const std::string& configured, const char* xdgVariable, const char* homeFallback);
    static Scene SceneOf(int handle) { return Scene(handle); }

    Runtime& runtime;
    RuntimeSettings settings;
    rx::IFrameScheduler* previousMainThread = nullptr;
    rx::UnhandledErrorHandler previousErrorHandler;

    // Clocks.
    int64_t frameCount = 0;
    double time = 0, unscaledTime = 0, deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
    double fixedDeltaTime = 0.02, fixedTime = 0, fixedAccumulator = 0, timeScale = 1;
    bool inFixedStep = false;
    bool inFrame = false;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    std::optional<std::chrono::system_clock::time_point> utcBase;
    double utcBaseUnscaledTime = 0;

    // Hooks and queues.
    HookList hooks[4];  // by rx::FramePhase
    HookList renderHooks;
    HookList physicsHooks;  // the physics phase, at the end of each fixed step
    HookList inputHooks;               // the input phase, before components' Update
    std::shared_ptr<void> inputState;  // Input's per-runtime state (Input.cpp)
    uint64_t nextHookId = 0;
    rx::MainThreadQueuePtr queue = std::make_shared<rx::MainThreadQueue>();
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<Component>> updatables;  // started components, in start order
    std::vector<Ref<Object>> destroyQueue;

    // Objects and scenes.
    std::map<int, std::unique_ptr<GameObject>> objects;  // by instance id
    std::map<int, SceneData> scenes;
    std::vector<int> sceneOrder;  // valid regular scenes in load order
    int activeScene = 0;
    int keepScene = 0;
    int nextSceneHandle = 1;
    std::vector<std::pair<std::string, SceneBuilder>> build;
    std::deque<SceneOperation> sceneOperations;
    std::vector<int> creationScenes;  // scenes being built, innermost last
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    // Application.
    bool isEditor = false, isHandheld = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    int targetFrameRate = -1;
    std::atomic<int> reachability{static_cast<int>(NetworkReachability::ViaLocalArea)};
    bool quitRequested = false, quittingRaised = false;
    bool paused = false, focused = true;
    Event<bool> pauseChanged, focusChanged;
    Event<> quitting, lowMemory;
    std::optional<std::string> persistentDataPath, temporaryCachePath;

    // Screen.
    int screenWidth = 0, screenHeight = 0, refreshRate = 60, sleepTimeout = -2;
    float screenDpi = 0;
    std::optional<Rect> safeArea;

    // Preferences. Entries the file held but that could not be read are written back unchanged.
    bool prefsLoaded = false, prefsDirty = false;
    std::map<std::string, PrefValue, std::less<>> prefs;
    std::map<std::string, std::string, std::less<>> unreadablePrefs;  // key -> the entry's JSON text

    // Resources.
    std::vector<std::pair<std::string, std::shared_ptr<Asset>>> resources;
    Event<> unloadingUnusedAssets;
};

}  // namespace korvan::engine::detail
