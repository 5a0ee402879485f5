/*
 * Runs the engine: Runtime owns the single Core and forwards to it, while Core holds the clocks,
 * hooks, scenes and objects. Each Step advances the clocks, then passes control through posted
 * work, scene operations, fixed steps, the update phases and the render hooks, and ends with the
 * queued destruction. User callbacks may add, dispose or destroy things at nearly any point, so
 * the loops work on batches and weak references. The constructor publishes the Core and installs
 * process-wide handlers; the destructor shuts the Core down while it is still published, then
 * takes the handlers back.
 */
#include "platform/engine/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace detail {
namespace {

// What Core::Current() resolves to. It is set only after the Core is built, so the Core
// constructor cannot rely on it, and cleared only after Shutdown, so callbacks running there still
// find the engine.
Core* current = nullptr;

// Clears a flag when a scope ends, also by an exception.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    // Restores false, not the earlier value, so two scopes on one flag must not nest. The inFrame
    // check in Step ensures this for frames.
    ~FlagScope() { flag = false; }
};

}  // namespace

void LogCallbackFailure(std::string_view what, const std::exception_ptr& error) {
    Log::Write(LogLevel::Exception, fmt::format("{} failed: {}", what, Log::Describe(error)));
}

Core::Core(Runtime& runtime_, RuntimeSettings settings_) : runtime(runtime_), settings(std::move(settings_)) {
    // A step of 0 or less would keep the fixed-step loop in Step from ever ending, so 0.02 takes
    // its place.
    fixedDeltaTime = settings.fixedDeltaTime > 0 ? settings.fixedDeltaTime : 0.02;
    isEditor = settings.isEditor;
    isHandheld = settings.isHandheld;
    screenWidth = settings.screenWidth;
    screenHeight = settings.screenHeight;
    screenDpi = settings.screenDpi;
    refreshRate = settings.refreshRate > 0 ? settings.refreshRate : 60;
    safeArea = settings.safeArea;

    // keepScene is not put in sceneOrder here, so code that walks the order has to add it itself,
    // as Shutdown does.
    keepScene = NewScene("KeepAcrossScenes", -1);
    scenes[keepScene].loaded = true;
    activeScene = NewScene("", -1);
    scenes[activeScene].loaded = true;
    sceneOrder.push_back(activeScene);
}

Core::~Core() = default;

Core& Core::Current() {
    if (!current) throw std::logic_error("no engine runtime is running");
    return *current;
}

Core* Core::TryCurrent() { return current; }

void Core::Step(double stepSeconds) {
    if (inFrame) throw std::logic_error("a frame cannot be stepped from inside a frame");
    FlagScope frame(inFrame);

    ++frameCount;
    unscaledDeltaTime = std::max(0.0, stepSeconds);
    // Only scaled time is capped. With a maximum of 1/3 and a time scale of 1, a frame of 2
    // seconds adds 0.333 to time but 2 to unscaledTime. The cap also bounds the catch-up work:
    // about 16 fixed steps of 0.02.
    deltaTime = std::min(unscaledDeltaTime, settings.maximumDeltaTime) * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    // Moves a fifth of the way to the new value each frame, and the first frame supplies the
    // starting value. From 0.020, a frame of 0.030 gives 0.022.
    smoothDeltaTime = frameCount == 1 ? deltaTime : smoothDeltaTime + 0.2 * (deltaTime - smoothDeltaTime);

    RunPosted();
    RunSceneOperations();
    RunPendingStarts();

    // Time that does not fill a step carries over. With steps of 0.02, two frames of 0.03 run one
    // step and then two.
    fixedAccumulator += deltaTime;
    // The small slack keeps a frame of exactly n fixed steps from losing one to rounding.
    while (fixedAccumulator + 1e-9 >= fixedDeltaTime) {
        // The slack can admit a step slightly longer than the time left, so the remainder is held
        // at 0 or above.
        fixedAccumulator = std::max(0.0, fixedAccumulator - fixedDeltaTime);
        fixedTime += fixedDeltaTime;
        FlagScope fixed(inFixedStep);
        RunComponents(Lifecycle::FixedUpdate);
        RunHooks(hooks[static_cast<int>(rx::FramePhase::FixedUpdate)]);
        RunHooks(physicsHooks);
        // Starts queued during this fixed step run before the next one begins.
        RunPendingStarts();
    }

    RunPendingStarts();
    AdvanceInput(*this);
    RunHooks(inputHooks);
    RunComponents(Lifecycle::Update);
    RunHooks(hooks[static_cast<int>(rx::FramePhase::Update)]);
    RunComponents(Lifecycle::LateUpdate);
    RunHooks(hooks[static_cast<int>(rx::FramePhase::LateUpdate)]);
    RunHooks(renderHooks);
    RunHooks(hooks[static_cast<int>(rx::FramePhase::EndOfFrame)]);
    RunDestroyQueue();
    // Follows RunDestroyQueue, so references it emptied are dropped in the same frame, at a point
    // where no loop is indexing the list.
    std::erase_if(updatables, [](const Ref<Component>& component) { return !component; });
}

DisposablePtr Core::AddHook(HookList& list, std::function<void()> action) {
    // The hook first runs in the next frame, even when it is added in the current one before its
    // phase has been reached.
    auto hook = std::make_shared<FrameHook>(FrameHook{frameCount + 1, std::move(action)});
    list.emplace(nextHookId++, hook);
    std::weak_ptr<FrameHook> weak = hook;
    // Only marks the hook: the list drops it at its next run, so disposing after the runtime is
    // gone is harmless.
    return Disposable::Create([weak] {
        if (auto h = weak.lock()) h->removed = true;
    });
}

void Core::RunHooks(HookList& list) {
    // Collected first, because an action may add hooks to this list or dispose others. The shared
    // pointers keep the collected hooks alive, and the second look at `removed` skips one that an
    // earlier action in this run disposed.
    std::vector<std::shared_ptr<FrameHook>> due;
    for (auto& [id, hook] : list)
        if (!hook->removed && hook->firstFrame <= frameCount) due.push_back(hook);
    for (auto& hook : due)
        if (!hook->removed) Guarded("a frame hook", [&] { hook->action(); });
    std::erase_if(list, [](const auto& entry) { return entry.second->removed; });
}

void Core::RunPosted() {
    for (auto& action : queue->TakePending()) Guarded("posted main-thread work", action);
}

void Core::RunPendingStarts() {
    while (!pendingStarts.empty()) {
        // A Start may queue more components, so the batch is moved out and the loop repeats until
        // none are left. Those late arrivals start within this same call.
        auto due = std::move(pendingStarts);
        pendingStarts.clear();
        for (auto& ref : due) {
            Component* component = ref.Get();
            if (!component) continue;
            // Lowered as soon as the component leaves the list, also when the check below skips
            // it, so the flag does not claim a place in the queue that is gone.
            component->startQueued_ = false;
            // A component disabled before its Start waits for its next OnEnable.
            if (!component->enabledState_ || component->started_) continue;
            // Set before Start runs: if Start gets its own component queued again, the check above
            // skips it instead of starting it twice.
            component->started_ = true;
            updatables.push_back(ref);
            component->Run(Lifecycle::Start);
        }
    }
}

void Core::RunComponents(Lifecycle step) {
    // Indexed rather than copied: entries are added only between steps (a component started now
    // would wait for the next step anyway) and removed only at the end of the frame.
    for (size_t i = 0, count = updatables.size(); i < count; ++i) {
        Component* component = updatables[i].Get();
        if (component && component->enabledState_ && component->RunsFrameStep(step)) component->Run(step);
    }
}

void Core::RunDestroyQueue() {
    // Destroying an object can queue others, so rounds go on until the queue stays empty. A
    // reference whose object is already gone gives null and is skipped.
    while (!destroyQueue.empty()) {
        auto due = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : due)
            if (Object* object = ref.Get()) object->DestroyNow();
    }
}

void Core::Shutdown() {
    // Run() raises the event itself when its loop ends. The shared flag keeps listeners from
    // hearing it a second time here.
    if (!quittingRaised) {
        quittingRaised = true;
        Guarded("a quitting listener", [&] { quitting.Invoke(); });
    }
    // Destroy callbacks may create objects; a few rounds catch those, then the rest is freed.
    for (int round = 0; round < 8 && !objects.empty(); ++round) {
        // A copy, because destroy callbacks may change sceneOrder. keepScene goes last, so in each
        // round its objects outlast those of the ordinary scenes.
        std::vector<int> order = sceneOrder;
        order.push_back(keepScene);
        for (int handle : order) DestroySceneObjects(handle);
    }
    if (!objects.empty()) {
        Log::Warning("{} objects were still being created while the runtime ended; freed without callbacks",
                     objects.size());
        // The root lists hold plain pointers, so they are emptied before the objects behind them
        // are freed.
        for (auto& [handle, scene] : scenes) scene.roots.clear();
        objects.clear();
    }
    // Comes after the destroy callbacks, so preferences they set are saved too. A failure is only
    // logged, since the Runtime destructor calls this and an exception leaving a destructor ends
    // the process.
    if (prefsDirty) {
        try {
            SavePrefs();
        } catch (...) {
            LogCallbackFailure("saving the preferences", std::current_exception());
        }
    }
    for (auto& list : hooks) list.clear();
    renderHooks.clear();
    inputHooks.clear();
    queue->Close();
}

// With `building` set, the caller has to finish with FinishBuilding, which clears the mark and
// syncs the lifecycle again, or with AbandonBuilding, which destroys the object.
GameObject& Core::CreateObject(std::string name, Transform* parent, bool building) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject& created = *object;
    created.building_ = building;
    objects.emplace(created.GetInstanceID(), std::move(object));
    Transform& transform = *created.transform_;
    if (parent) {
        transform.parent_ = parent;
        parent->children_.push_back(&transform);
        // A child takes its parent's scene and stays out of the root list, which is for transforms
        // without a parent.
        created.sceneHandle_ = parent->gameObject_->sceneHandle_;
    } else {
        created.sceneHandle_ = CreationScene();
        RootsOf(created.sceneHandle_).push_back(&transform);
    }
    created.SyncLifecycle();
    return created;
}

void Core::FinishBuilding(GameObject& root) {
    root.building_ = false;
    root.SyncLifecycle();
}

void Core::AbandonBuilding(GameObject& root) { root.DestroyNow(); }

// Unlinks the object from its parent or scene before erasing it from `objects`, which owns it. The
// reference passed in is dangling once this returns. FindScene is used rather than RootsOf because
// the scene may already be gone, and RootsOf would throw.
void Core::Free(GameObject& object) {
    Transform& transform = *object.transform_;
    if (transform.parent_)
        std::erase(transform.parent_->children_, &transform);
    else if (auto* scene = FindScene(object.sceneHandle_))
        std::erase(scene->roots, &transform);
    for (Transform* child : transform.children_) {
        child->parent_ = nullptr;
        child->MarkChanged();
    }
    objects.erase(object.GetInstanceID());
}

int Core::CreationScene() const {
    // The entry pushed last wins over the active scene.
    if (!creationScenes.empty()) return creationScenes.back();
    if (scenes.count(activeScene)) return activeScene;
    // The active scene is gone while a single load replaces it: use the newest scene.
    return sceneOrder.empty() ? keepScene : sceneOrder.back();
}

SceneData* Core::FindScene(int handle) {
    auto it = scenes.find(handle);
    return it == scenes.end() ? nullptr : &it->second;
}

std::vector<Transform*>& Core::RootsOf(int sceneHandle) {
    auto* scene = FindScene(sceneHandle);
    if (!scene) throw std::logic_error("an object refers to a scene that is gone");
    return scene->roots;
}

// Expects a transform without a parent and a target scene that exists, as RootsOf throws for an
// unknown handle.
void Core::MoveRoot(Transform& root, int sceneHandle) {
    std::erase(RootsOf(root.gameObject_->sceneHandle_), &root);
    RootsOf(sceneHandle).push_back(&root);
    // Every object carries its own scene handle, and new children copy their parent's, so the
    // whole subtree has to change with its root.
    SetSceneOfSubtree(root, sceneHandle);
}

void Core::SetSceneOfSubtree(Transform& transform, int sceneHandle) {
    transform.gameObject_->sceneHandle_ = sceneHandle;
    for (Transform* child : transform.children_) SetSceneOfSubtree(*child, sceneHandle);
}

// Destroying one root may destroy others or alter the root list, so each round works on weak
// references and looks the scene up afresh. Callbacks may also create new roots, which the next
// round takes. The limit of 8 rounds stops callbacks that keep creating from looping forever, so
// roots can remain afterwards.
void Core::DestroySceneObjects(int sceneHandle) {
    for (int round = 0; round < 8; ++round) {
        auto* scene = FindScene(sceneHandle);
        if (!scene || scene->roots.empty()) return;
        std::vector<Ref<GameObject>> roots;
        for (Transform* root : scene->roots) roots.emplace_back(root->gameObject_);
        for (auto& root : roots)
            if (root) root->DestroyNow();
    }
}

// A configured folder is returned as it is, without the identifier. Otherwise, with the XDG
// variable unset, HOME as /home/user and the fallback .local/share, the result is
// /home/user/.local/share/com.korvan.app for the default identifier.
std::string Core::ResolveFolder(const std::string& configured, const char* xdgVariable, const char* homeFallback) {
    if (!configured.empty()) return configured;
    std::string base;
    // Relative values are invalid for these variables and are ignored, as the convention says.
    if (const char* xdg = std::getenv(xdgVariable); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = std::string(home) + "/" + homeFallback;
    } else {
        base = std::string("/tmp/") + homeFallback;
    }
    return base + "/" + settings.identifier;
}

}  // namespace detail

Runtime::Runtime(RuntimeSettings settings) {
    if (detail::current) throw std::logic_error("an engine runtime is already running");
    core_ = std::make_unique<detail::Core>(*this, std::move(settings));
    queue_ = core_->queue;
    detail::current = core_.get();
    // The earlier main thread, and below it the earlier error handler, are kept in the Core for
    // the destructor to put back.
    core_->previousMainThread = rx::HasMainThread() ? &rx::MainThread() : nullptr;
    rx::SetMainThread(this);
    detail::SetLogMainThread(queue_);
    // A subscriber without an error handler gets the error logged, and the subscribers after it
    // still hear it.
    core_->previousErrorHandler = rx::SetUnhandledErrorHandler([](std::exception_ptr error) {
        Log::Write(LogLevel::Exception, fmt::format("unhandled stream error: {}", Log::Describe(error)));
    });
}

Runtime::~Runtime() {
    // Comes first, while the current Core, main thread and error handler are still installed,
    // because the callbacks it runs may use them.
    core_->Shutdown();
    // Restores the earlier main thread only if this runtime is still the installed one, so a later
    // installation is left in place.
    if (rx::HasMainThread() && &rx::MainThread() == this) rx::SetMainThread(core_->previousMainThread);
    rx::SetUnhandledErrorHandler(std::move(core_->previousErrorHandler));
    detail::SetLogMainThread(nullptr);
    detail::current = nullptr;
    // Code reached from the Core's own destruction no longer finds an engine: Current() throws and
    // TryCurrent() gives null.
    core_.reset();
}

Runtime& Runtime::Current() { return detail::Core::Current().runtime; }
bool Runtime::HasCurrent() { return detail::current != nullptr; }

void Runtime::Step(double deltaTime) { core_->Step(deltaTime); }

void Runtime::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Looked at only between frames, so the frame in which quitting is requested still runs to its
    // end.
    while (!core_->quitRequested) {
        const int fps = core_->targetFrameRate > 0 ? core_->targetFrameRate : core_->refreshRate;
        // Measured from the start of the last frame, so that frame's own work counts towards the
        // interval: at 60 frames per second, 5 ms of work leaves about 11.7 ms of sleep. After an
        // overlong frame the moment has passed and the next one begins at once.
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
        const auto now = Clock::now();
        core_->Step(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    if (!core_->quittingRaised) {
        core_->quittingRaised = true;
        detail::Guarded("a quitting listener", [&] { core_->quitting.Invoke(); });
    }
}

double Runtime::Time() const { return core_->time; }
double Runtime::UnscaledTime() const { return core_->unscaledTime; }
double Runtime::RealtimeSinceStartup() const {
    if (core_->settings.manualRealtime) return core_->unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - core_->startedAt).count();
}
double Runtime::DeltaTime() const { return core_->inFixedStep ? core_->fixedDeltaTime : core_->deltaTime; }
double Runtime::UnscaledDeltaTime() const { return core_->unscaledDeltaTime; }
double Runtime::SmoothDeltaTime() const { return core_->smoothDeltaTime; }
double Runtime::FixedDeltaTime() const { return core_->fixedDeltaTime; }
void Runtime::SetFixedDeltaTime(double seconds) {
    // The negated comparison refuses NaN as well, for which `seconds <= 0` would be false.
    // SetTimeScale uses the same form but lets 0 through.
    if (!(seconds > 0)) throw std::invalid_argument("the fixed step must be longer than 0 seconds");
    core_->fixedDeltaTime = seconds;
}
double Runtime::FixedTime() const { return core_->fixedTime; }
double Runtime::TimeScale() const { return core_->timeScale; }
void Runtime::SetTimeScale(double scale) {
    if (!(scale >= 0)) throw std::invalid_argument("the time scale cannot be negative");
    core_->timeScale = scale;
}
int64_t Runtime::FrameCount() const { return core_->frameCount; }

std::chrono::system_clock::time_point Runtime::UtcNow() const {
    if (!core_->utcBase) return std::chrono::system_clock::now();
    // Counts from the moment SetUtcNow was called: with a base of 12:00:00 and 90.5 unscaled
    // seconds since, the result is 12:01:30.5.
    const std::chrono::duration<double> elapsed(core_->unscaledTime - core_->utcBaseUnscaledTime);
    return *core_->utcBase + std::chrono::round<std::chrono::system_clock::duration>(elapsed);
}
void Runtime::SetUtcNow(std::chrono::system_clock::time_point now) {
    core_->utcBase = now;
    core_->utcBaseUnscaledTime = core_->unscaledTime;
}
void Runtime::ResetUtcNow() { core_->utcBase.reset(); }

DisposablePtr Runtime::OnFrame(rx::FramePhase phase, std::function<void()> action) {
    return core_->AddHook(core_->hooks[static_cast<int>(phase)], std::move(action));
}

rx::MainThreadQueuePtr Runtime::Queue() const { return queue_; }

DisposablePtr Runtime::OnRender(std::function<void()> action) {
    return core_->AddHook(core_->renderHooks, std::move(action));
}

DisposablePtr Runtime::OnPhysicsStep(std::function<void()> action) {
    return core_->AddHook(core_->physicsHooks, std::move(action));
}

const RuntimeSettings& Runtime::Settings() const { return core_->settings; }

}  // namespace korvan::engine
