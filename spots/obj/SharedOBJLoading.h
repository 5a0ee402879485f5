#pragma once
// One OBJ load per file in a space: OBJ spots whose urls are all equal share one file on the
// device, one read of it and one built model; the first receiver gets the model, every later one
// a copy.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/SharedRequests.h"
#include "spots/assets/SharedTotals.h"
#include "spots/obj/OBJLoading.h"

namespace korvan {

// A built model as the space's shared requests hold it.
using SharedOBJModel = engine::Ref<engine::GameObject>;

// One per space: counts the hand-outs of each OBJ file and makes the copies. The counts of the
// files it handed out are reset on both clear-cache notifications, so a later load starts again
// from the loaded model. It lives as long as the space, not as any one spot, so that the counts
// of a spot already gone are reset too. Main thread only.
class SharedOBJModelHandOuts final : public IClearCacheHandler, public di::IInitializable, public IDisposable {
public:
    static constexpr const char* kType = "obj";
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<SharedTotals, ClearCachesController>;
    SharedOBJModelHandOuts(std::shared_ptr<SharedTotals> sharedTotals,
                           std::shared_ptr<ClearCachesController> clearCachesController);
    ~SharedOBJModelHandOuts() override { Dispose(); }

    // The model for one receiver of `fileName`: the model itself for the first, else a copy at
    // the world origin without rotation or parent, at local scale 1. No model gives no copy.
    SharedOBJModel HandOut(const std::string& fileName, const SharedOBJModel& model);

    void Initialize() override;
    void HandleClearCacheAllSpacesLoaded() override { ResetLoadedUris(); }
    void HandleClearCacheAllSpacesRemoved() override { ResetLoadedUris(); }
    void Dispose() override;

private:
    void ResetLoadedUris();

    std::shared_ptr<SharedTotals> sharedTotals_;
    std::shared_ptr<ClearCachesController> clearCachesController_;
    std::vector<std::string> loadedUris_;
};

// Decorates one spot's OBJ loader: loads of one file share the space's request (the first
// asker's loader reads it), then each receiver passes the hand-out. Main thread only.
class SharedOBJLoaderDecorator final : public IOBJLoader {
public:
    using Interfaces = di::Interfaces<IOBJLoader>;
    using Inject = di::Inject<IOBJLoader, SharedRequests<SharedOBJModel>, SharedOBJModelHandOuts>;
    SharedOBJLoaderDecorator(std::shared_ptr<IOBJLoader> inner, std::shared_ptr<SharedRequests<SharedOBJModel>> sharedRequests,
                             std::shared_ptr<SharedOBJModelHandOuts> handOuts)
        : inner_(std::move(inner)), sharedRequests_(std::move(sharedRequests)), handOuts_(std::move(handOuts)) {}

    rx::Observable<engine::Ref<engine::GameObject>> LoadOBJ(const std::string& fileName, const OBJLoaderSettings& settings,
                                                           std::function<void(float)> progress) override;

private:
    std::shared_ptr<IOBJLoader> inner_;
    std::shared_ptr<SharedRequests<SharedOBJModel>> sharedRequests_;
    std::shared_ptr<SharedOBJModelHandOuts> handOuts_;
};

// A space's container, after the space's shared asset requests: shared requests of built models,
// the hand-out counter and the shared file destination of the OBJ spot (one, created at once).
// Each spot decorates its own loader with DecorateSpotLoader: a decoration in the space's container
// would not reach a loader bound in the spot's container below it.
class SharedOBJLoadingInstaller final : public di::Installer {
public:
    void InstallBindings() override;
    // In a spot's container, after its loader: the spot's loader shares through its space, when
    // the space has the sharing installed.
    static void DecorateSpotLoader(di::DiContainer& spotContainer);
};

// The installer component of the space content template for OBJ sharing: runs
// SharedOBJLoadingInstaller. Put it after the space's asset installer.
class SpaceOBJSharingInstaller final : public engine::Component, public di::IInstaller {
public:
    void InstallBindings() override;
};

}  // namespace korvan
