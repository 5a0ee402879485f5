#pragma once
// Turning downloaded asset packages into scene objects, one package at a time for the whole app.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/IClearCacheHandler.h"

namespace korvan {

using SceneObjects = std::vector<engine::Ref<engine::GameObject>>;

class IAssetBundleUnpacker {
public:
    virtual ~IAssetBundleUnpacker() = default;
    // The objects of the package stored in the bytes cache under `cacheKey`: delivers one array
    // and completes, or fails. Nothing happens until it is subscribed.
    virtual rx::Observable<SceneObjects> UnpackAssetBundle(const std::string& cacheKey, CancellationToken token) = 0;
};

// One for the app; main thread only. Requests wait in a queue in the order their streams were
// subscribed; at most one is processed at a time, the next starting at the earliest in the frame
// after the previous one ended. Processing a package opens each of its scenes additively (as a
// scene named "<cache key>|<scene path>"; a scene of that name already open with objects is not
// opened again) and instantiates each of its templates at the scene root. It delivers the root
// objects of the scenes, in order, then the template instances; the package's files go as soon
// as the request ends, the objects stay.
//
// No bytes, or bytes that are not a package, give an empty array (logged). A scene that fails
// leaves the scene objects out and closes the package's scenes that did open; a template that
// fails fails the request, destroying the instances made before it and closing its scenes, so
// that nothing of a partly failed package stays visible. Scenes stay open after delivery (their
// objects are moved elsewhere by the receiver) until the request is cancelled, all spaces are
// removed, or the unpacker is disposed.
class SequentialAssetBundleUnpacker final : public IAssetBundleUnpacker, public IClearCacheHandler, public IDisposable {
public:
    using Inject = di::Inject<IAssetCache<ByteArray>, ClearCachesController>;
    using Interfaces = di::Interfaces<IAssetBundleUnpacker, IDisposable>;
    SequentialAssetBundleUnpacker(std::shared_ptr<IAssetCache<ByteArray>> cache,
                                  std::shared_ptr<ClearCachesController> clearCaches);
    ~SequentialAssetBundleUnpacker() override { Dispose(); }

    rx::Observable<SceneObjects> UnpackAssetBundle(const std::string& cacheKey, CancellationToken token) override;

    void HandleClearCacheAllSpacesLoaded() override {}
    void HandleClearCacheAllSpacesRemoved() override { UnloadScenes(); }

    void Dispose() override;

    // The scenes opened and not unloaded yet.
    const std::vector<engine::Scene>& ScenesToUnload() const { return scenesToUnload_; }

private:
    struct UnpackRequest;
    struct SceneLoad;

    void Schedule();
    void Evaluate();
    void Process(const std::shared_ptr<UnpackRequest>& request);
    void PollScenes(const std::shared_ptr<UnpackRequest>& request);
    void Complete(const std::shared_ptr<UnpackRequest>& request);
    void End(const std::shared_ptr<UnpackRequest>& request);
    void Unload(engine::Scene scene);
    void UnloadScenes();

    std::shared_ptr<IAssetCache<ByteArray>> cache_;
    std::shared_ptr<ClearCachesController> clearCaches_;
    std::deque<std::shared_ptr<UnpackRequest>> queue_;
    std::shared_ptr<UnpackRequest> current_;
    DisposablePtr scheduled_;
    CompositeDisposable closings_;  // closing scenes that opened after their request ended
    std::vector<engine::Scene> scenesToUnload_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool disposed_ = false;
};

}  // namespace korvan
