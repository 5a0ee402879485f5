/*
 * Runs unpack requests through a queue: subscribing queues a request, Schedule books the next
 * frame, Evaluate makes the front request current and Process opens its package. Scene loads are
 * just started there; the engine calls back into Builders() to fill each scene, and PollScenes
 * looks every late update until none is pending. Complete then gathers the objects and calls End,
 * which releases the request, frees current_ and books the next turn. Callbacks that can outlast
 * the unpacker test alive_ first.
 */
#include "spots/assetpackage/SequentialAssetBundleUnpacker.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/FrameOperators.h"
#include "spots/assetpackage/AssetPackage.h"

namespace korvan {
namespace {

using engine::SceneManager;

// What builds each package scene the next time it loads, by scene name. The engine's build list
// keeps one entry per name for the life of the runtime; each entry looks its builder up here.
std::unordered_map<std::string, std::function<void(engine::Scene)>>& Builders() {
    static std::unordered_map<std::string, std::function<void(engine::Scene)>> builders;
    return builders;
}

void AddToBuild(const std::string& name) {
    if (!Builders().count(name)) return;
    try {
        // The entry captures just the name: it stays in the build list for good and must not hold
        // a package or a request.
        SceneManager::AddToBuild(name, [name](engine::Scene scene) {
            auto found = Builders().find(name);
            // A request cancelled before its scene opened has erased the builder; the scene then
            // opens empty and is closed by the watcher that End sets up.
            if (found == Builders().end()) return;
            // Taken out before it runs, so it serves one load and the package it captured is let
            // go when this call returns.
            auto build = std::move(found->second);
            Builders().erase(found);
            build(scene);
        });
    } catch (const std::invalid_argument&) {
        // Already in this runtime's build list.
    }
}

// The most recently opened scene of that name, or an invalid one.
engine::Scene LatestScene(const std::string& name) {
    engine::Scene latest;
    for (int i = 0; i < SceneManager::SceneCount(); ++i) {
        auto scene = SceneManager::GetSceneAt(i);
        if (scene.Name() == name) latest = scene;
    }
    return latest;
}

}  // namespace

// One scene being opened, shared by the request and the builder, so a builder that runs late still
// has a place for its error.
struct SequentialAssetBundleUnpacker::SceneLoad {
    std::string name;
    std::string path;
    engine::Scene scene;
    // Nothing more to wait for: the scene opened, its load could not start, or End took over
    // closing it.
    bool done = false;
    std::string error;  // why it failed; empty while it has not
    SceneObjects roots;
};

// The state of one UnpackAssetBundle call. Its flags go from false to true and not back: cancelled
// empties the answer, finished means Finish has released its resources, ended means it has no
// observer and no place in the queue.
struct SequentialAssetBundleUnpacker::UnpackRequest {
    std::string key;
    rx::ObserverPtr<SceneObjects> observer;
    bool queued = false;
    bool cancelled = false;
    bool finished = false;
    bool ended = false;
    bool delivered = false;  // its objects were handed over
    std::vector<std::function<void()>> onCancelled;
    CompositeDisposable disposables;
    std::shared_ptr<AssetPackage> package;
    std::vector<std::shared_ptr<SceneLoad>> scenes;
    SceneObjects templates;

    // Closes the scenes opened so far and releases the rest, but sends no answer: that is left to
    // Complete, which a waiting request reaches at its turn.
    void Cancel() {
        if (cancelled) return;
        cancelled = true;
        auto callbacks = std::move(onCancelled);
        for (auto& callback : callbacks) callback();
        Dispose();
    }
    void Finish() {
        if (finished) return;
        finished = true;
        Dispose();
    }
    // Lets go of the package's files and of the builders of scenes not loaded yet.
    void Dispose() {
        disposables.Dispose();
        // Builders hold the package as well, so resetting the pointer below would not delete the
        // files while one of them is left in the map.
        for (const auto& load : scenes)
            if (!load->done) Builders().erase(load->name);
        package.reset();
    }
};

SequentialAssetBundleUnpacker::SequentialAssetBundleUnpacker(std::shared_ptr<IAssetCache<ByteArray>> cache,
                                                             std::shared_ptr<ClearCachesController> clearCaches)
    : cache_(std::move(cache)), clearCaches_(std::move(clearCaches)) {
    if (clearCaches_) clearCaches_->AddHandler(*this);
}

rx::Observable<SceneObjects> SequentialAssetBundleUnpacker::UnpackAssetBundle(const std::string& cacheKey,
                                                                             CancellationToken token) {
    // Made per call, not per subscription: subscribing again after the request ended gives an
    // empty array, not a second unpacking.
    auto request = std::make_shared<UnpackRequest>();
    request->key = cacheKey;
    // The request owns the token registration through its disposables, so a strong reference in
    // the callback would be a cycle.
    std::weak_ptr<UnpackRequest> weak = request;
    std::weak_ptr<bool> alive = alive_;
    request->disposables.Add(token.Register([this, alive, weak] {
        auto live = alive.lock();
        auto cancelled = weak.lock();
        if (!live || !*live || !cancelled) return;
        cancelled->Cancel();
        // Waiting: it is answered when its turn comes. Running: it ends now.
        if (current_ == cancelled) Complete(cancelled);
    }));
    return rx::Observable<SceneObjects>::Create([this, alive, request](const rx::ObserverPtr<SceneObjects>& observer) -> DisposablePtr {
        auto live = alive.lock();
        if (!live || !*live || request->ended || request->finished) {
            observer->OnNext({});
            observer->OnCompleted();
            return nullptr;
        }
        request->observer = observer;
        if (!request->queued && !request->cancelled) {
            request->queued = true;
            queue_.push_back(request);
            Schedule();
        } else if (request->cancelled && current_ != request) {
            // A request cancelled before it was subscribed is not in the queue, so no turn would
            // come to answer it.
            Complete(request);
            return nullptr;
        }
        std::weak_ptr<UnpackRequest> weak = request;
        // Dropping the subscription early cancels without an answer. After delivery ended is set,
        // so this does nothing and the objects stay.
        return Disposable::Create([this, alive, weak] {
            auto live = alive.lock();
            auto left = weak.lock();
            if (!live || !*live || !left || left->ended) return;
            left->Cancel();
            End(left);
        });
    });
}

void SequentialAssetBundleUnpacker::Schedule() {
    // One booking serves all waiting requests. If it fires while a request is running, Evaluate
    // returns at once and End books again.
    if (scheduled_ || disposed_) return;
    std::weak_ptr<bool> alive = alive_;
    scheduled_ = rx::NextFrame().Subscribe([this, alive](const rx::Unit&) {
        auto live = alive.lock();
        if (!live || !*live) return;
        // Cleared before Evaluate: a request that completes at once gets to Schedule through End,
        // and nothing would be booked while this is still set.
        scheduled_.reset();
        Evaluate();
    });
}

void SequentialAssetBundleUnpacker::Evaluate() {
    if (current_ || queue_.empty()) return;
    current_ = queue_.front();
    queue_.pop_front();
    Process(current_);
}

void SequentialAssetBundleUnpacker::Process(const std::shared_ptr<UnpackRequest>& request) {
    std::shared_ptr<ByteArray> bytes;
    // The bytes must arrive during Subscribe, since they are read right after it; the in-memory
    // cache answers with rx::Return.
    auto read = cache_->Get(request->key).Subscribe([&](const std::shared_ptr<ByteArray>& stored) { bytes = stored; });
    if (request->cancelled || request->finished) return Complete(request);
    if (!bytes || bytes->empty()) {
        Log::Warning("The asset package {} has no downloaded bytes", request->key);
        return Complete(request);
    }
    try {
        request->package = AssetPackage::Open(*bytes, request->key);
    } catch (const AssetPackageError& error) {
        Log::Warning("{}", error.what());
        return Complete(request);
    }
    const auto& manifest = request->package->Manifest();

    // Scenes: opened now, found loaded in a later frame.
    for (const auto& scene : manifest.scenes) {
        if (scene.path.empty()) continue;
        // The key keeps equal paths of two packages apart: key "k" and path "scenes/hall.glb" give
        // "k|scenes/hall.glb".
        const std::string name = request->key + "|" + scene.path;
        const auto open = LatestScene(name);
        // An open scene whose root objects have all been moved elsewhere has a root count of 0 and
        // is loaded again.
        if (open.IsValid() && open.RootCount() > 0) continue;
        auto load = std::make_shared<SceneLoad>();
        load->name = name;
        load->path = scene.path;
        request->scenes.push_back(load);
        // Stored before AddToBuild, which adds nothing for a name without a builder. It holds the
        // package, so the files last until the scene is built or the builder is erased. The object
        // is named by the file's stem, "hall" for "scenes/hall.glb".
        Builders()[name] = [package = request->package, scene, load](engine::Scene) {
            try {
                package->Instantiate(scene.path, std::filesystem::path(scene.path).stem().string(), scene.audio);
            } catch (const std::exception& error) {
                load->error = error.what();
            }
        };
        try {
            AddToBuild(name);
            SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        } catch (const std::exception& error) {
            Builders().erase(name);
            // Counts as done without a scene, so PollScenes does not wait for it and Complete
            // still finds the error.
            load->done = true;
            load->error = error.what();
        }
    }

    // Templates: one instance each, at the scene root.
    try {
        for (const auto& asset : manifest.assets) {
            if (asset.kind != "template") continue;
            auto instance = request->package->Instantiate(asset.file, asset.name, asset.audio);
            auto& transform = instance->GetTransform();
            transform.SetLocalPosition(Vector3(0.0f));
            transform.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
            transform.SetLocalScale(Vector3(1.0f));
            request->templates.push_back(instance);
        }
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
        for (const auto& load : request->scenes)
            if (load->done && load->scene.IsValid()) Unload(load->scene);
        auto observer = request->observer;
        // delivered is still false, so End destroys the instances made so far. It also resets the
        // observer, hence the copy above.
        End(request);
        if (observer) observer->OnError(std::current_exception());
        return;
    }

    std::weak_ptr<UnpackRequest> weak = request;
    request->disposables.Add(rx::EveryLateUpdate().Subscribe([this, weak](int64_t) {
        if (auto polled = weak.lock()) PollScenes(polled);
    }));
    // Polled once right away, so a package with no scene to wait for is answered without another
    // frame.
    PollScenes(request);
}

void SequentialAssetBundleUnpacker::PollScenes(const std::shared_ptr<UnpackRequest>& request) {
    if (request->ended) return;
    bool all = true;
    for (const auto& load : request->scenes) {
        if (load->done) continue;
        const auto scene = LatestScene(load->name);
        if (!scene.IsValid() || !scene.IsLoaded()) {
            all = false;
            continue;
        }
        load->done = true;
        load->scene = scene;
        // Listed even when its build failed, since the scene is open all the same and has to be
        // closed.
        scenesToUnload_.push_back(scene);
        std::weak_ptr<bool> alive = alive_;
        request->onCancelled.push_back([this, alive, scene] {
            auto live = alive.lock();
            if (!live || !*live) return;
            Unload(scene);
        });
        if (load->error.empty()) load->roots = scene.GetRootGameObjects();
    }
    if (all) Complete(request);
}

// Answers the request and ends it; a cancelled one gets an empty array. With two scenes, one of
// them failed, and one template, the array holds just the template's instance.
void SequentialAssetBundleUnpacker::Complete(const std::shared_ptr<UnpackRequest>& request) {
    SceneObjects objects;
    if (!request->cancelled && !request->finished) {
        const bool failed = std::any_of(request->scenes.begin(), request->scenes.end(),
                                        [](const auto& load) { return !load->error.empty(); });
        if (failed) {
            // Nothing of the failed package stays in view: the scenes that did open are closed.
            for (const auto& load : request->scenes) {
                if (!load->error.empty()) Log::Warning("A scene of the asset package {} failed: {}", request->key, load->error);
                if (load->scene.IsValid()) Unload(load->scene);
            }
        } else {
            for (const auto& load : request->scenes) objects.insert(objects.end(), load->roots.begin(), load->roots.end());
        }
        for (const auto& instance : request->templates)
            if (instance) objects.push_back(instance);
        // Set before End, which otherwise destroys the template instances.
        request->delivered = true;
    }
    auto observer = request->observer;
    // Ends before answering, so a receiver that drops its subscription while it is being answered
    // finds the request ended and cancels nothing.
    End(request);
    if (observer) {
        observer->OnNext(objects);
        observer->OnCompleted();
    }
}

void SequentialAssetBundleUnpacker::End(const std::shared_ptr<UnpackRequest>& request) {
    if (request->ended) return;
    request->ended = true;
    request->observer.reset();
    // Instances nobody receives go with the request.
    if (!request->delivered)
        for (auto& instance : request->templates)
            if (instance) engine::Object::Destroy(engine::Ref<engine::Object>(instance.Get()));
    // Scenes still opening belong to nobody now: each is closed once it has opened.
    for (const auto& load : request->scenes) {
        if (load->done) continue;
        load->done = true;
        std::weak_ptr<bool> alive = alive_;
        auto closing = std::make_shared<DisposablePtr>();
        *closing = rx::EveryLateUpdate().Subscribe([this, alive, name = load->name, closing](int64_t) {
            auto live = alive.lock();
            if (!live || !*live) return;
            const auto scene = LatestScene(name);
            if (!scene.IsValid() || !scene.IsLoaded()) return;
            Unload(scene);
            // The callback holds the holder of its own subscription; taking the handle out breaks
            // that cycle once the scene is closed.
            if (auto self = std::exchange(*closing, nullptr)) self->Dispose();
        });
        // Owned by the unpacker, because the request may be gone before the scene opens.
        closings_.Add(*closing);
    }
    request->Finish();
    queue_.erase(std::remove(queue_.begin(), queue_.end(), request), queue_.end());
    if (current_ == request) {
        current_.reset();
        Schedule();
    }
}

// Forgets the scene first, then unloads it if it is still open, so a second call for a scene
// already gone does nothing. A failure is logged, not thrown, as callers are in the middle of
// cleaning up.
void SequentialAssetBundleUnpacker::Unload(engine::Scene scene) {
    scenesToUnload_.erase(std::remove(scenesToUnload_.begin(), scenesToUnload_.end(), scene), scenesToUnload_.end());
    try {
        if (scene.IsValid() && scene.IsLoaded()) SceneManager::UnloadSceneAsync(scene);
    } catch (const std::exception& error) {
        Log::Warning("A scene of an asset package was not unloaded: {}", error.what());
    }
}

void SequentialAssetBundleUnpacker::UnloadScenes() {
    // Unload erases from scenesToUnload_, so the loop walks a list moved out of it.
    auto scenes = std::move(scenesToUnload_);
    scenesToUnload_.clear();
    for (const auto& scene : scenes) Unload(scene);
}

void SequentialAssetBundleUnpacker::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    auto requests = std::vector<std::shared_ptr<UnpackRequest>>(queue_.begin(), queue_.end());
    if (current_) requests.push_back(current_);
    queue_.clear();
    current_.reset();
    for (auto& request : requests) {
        // Marked ended with the observer dropped, so these streams get neither an array nor an
        // error.
        request->ended = true;
        request->observer.reset();
        request->Finish();
    }
    if (scheduled_) scheduled_->Dispose();
    scheduled_.reset();
    closings_.Dispose();
    // Off the main thread the scenes are not unloaded; the list is just dropped.
    if (rx::HasMainThread()) UnloadScenes();
    scenesToUnload_.clear();
    *alive_ = false;
    if (clearCaches_) clearCaches_->RemoveHandler(*this);
}

}  // namespace korvan
