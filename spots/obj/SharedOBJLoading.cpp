/*
 * Lets the OBJ spots of one space share a load. A spot's decorated loader asks the space's shared
 * requests for the file, and the callback it passes along runs that spot's own loader. Each result
 * then goes through the hand-out object, which counts receivers and picks the model or a copy. The
 * installers bind the shared parts in the space's container first; DecorateSpotLoader then wraps
 * the loader bound in a spot's container.
 */
#include "spots/obj/SharedOBJLoading.h"

#include <stdexcept>

#include "platform/engine/Transform.h"
#include "platform/rx/Operators.h"

namespace korvan {

SharedOBJModelHandOuts::SharedOBJModelHandOuts(std::shared_ptr<SharedTotals> sharedTotals,
                                               std::shared_ptr<ClearCachesController> clearCachesController)
    : sharedTotals_(std::move(sharedTotals)), clearCachesController_(std::move(clearCachesController)) {}

void SharedOBJModelHandOuts::Initialize() {
    if (clearCachesController_) clearCachesController_->AddHandler(*this);
}

void SharedOBJModelHandOuts::Dispose() {
    // The destructor runs this too, so the controller is dropped below to make a second call do
    // nothing.
    if (clearCachesController_) clearCachesController_->RemoveHandler(*this);
    clearCachesController_.reset();
}

SharedOBJModel SharedOBJModelHandOuts::HandOut(const std::string& fileName, const SharedOBJModel& model) {
    // Recorded on every hand-out, so a file with three receivers stands in the list three times
    // until the next reset.
    loadedUris_.push_back(fileName);
    const int total = sharedTotals_->IncreaseTotal(kType, fileName);
    // Totals 0 and 1 return the model itself, 2 and up a copy. A null model is returned as it
    // came, but has been counted by then.
    if (total < 2 || !model) return model;
    auto copy = engine::GameObject::Instantiate(*model);
    auto& transform = copy->GetTransform();
    // The model belongs to its first receiver, which may have moved or scaled it, so the copy's
    // pose is set explicitly.
    transform.SetPositionAndRotation(Vector3Zero, QuaternionIdentity);
    transform.SetLocalScale(Vector3One);
    return copy;
}

void SharedOBJModelHandOuts::ResetLoadedUris() {
    if (loadedUris_.empty()) return;
    sharedTotals_->ResetTotals(kType, loadedUris_);
    loadedUris_.clear();
}

rx::Observable<engine::Ref<engine::GameObject>> SharedOBJLoaderDecorator::LoadOBJ(const std::string& fileName,
                                                                                 const OBJLoaderSettings& settings,
                                                                                 std::function<void(float)> progress) {
    // The callbacks below hold weak references, so a request that outlasts this spot keeps neither
    // its loader nor the hand-outs alive.
    std::weak_ptr<IOBJLoader> inner = inner_;
    std::weak_ptr<SharedOBJModelHandOuts> handOuts = handOuts_;
    return sharedRequests_
        ->DownloadAsset(
            [inner, settings](const std::string& file, std::function<void(float)> onProgress) {
                auto loader = inner.lock();
                // Reported through the observable instead of thrown, so it arrives where the
                // load's other errors do.
                if (!loader)
                    return rx::Throw<std::shared_ptr<SharedOBJModel>>(std::logic_error("the spot's OBJ loader is gone"));
                return loader->LoadOBJ(file, settings, std::move(onProgress))
                    .Select([](const engine::Ref<engine::GameObject>& model) {
                        return std::make_shared<SharedOBJModel>(model);
                    });
            },
            fileName, std::move(progress))
        .Select([handOuts, fileName](const std::shared_ptr<SharedOBJModel>& model) {
            // A null pointer becomes an empty model, so HandOut has one form of "no model" to deal
            // with.
            SharedOBJModel built = model ? *model : SharedOBJModel();
            auto self = handOuts.lock();
            return self ? self->HandOut(fileName, built) : built;
        });
}

void SharedOBJLoadingInstaller::InstallBindings() {
    auto& container = Container();
    container.Bind<SharedRequests<SharedOBJModel>, IAssetReleaser<SharedOBJModel>>()
        .FromMethod([](di::InjectContext& context) {
            // The predicate is true for a null pointer and for an empty reference inside a valid
            // one.
            return std::make_shared<SharedRequests<SharedOBJModel>>(
                [](const std::shared_ptr<SharedOBJModel>& model) { return !model || !*model; }, nullptr,
                context.Resolve<ClearCachesController>());
        })
        .AsSingle()
        .NonLazy();
    container.BindInterfacesAndSelfTo<SharedOBJModelHandOuts>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<SharedOBJLoaderDestinationProvider>().AsSingle().NonLazy();
}

void SharedOBJLoadingInstaller::DecorateSpotLoader(di::DiContainer& spotContainer) {
    if (!spotContainer.HasBinding<SharedRequests<SharedOBJModel>>()) return;
    spotContainer.Decorate<IOBJLoader>().With<SharedOBJLoaderDecorator>().AsCached();
}

void SpaceOBJSharingInstaller::InstallBindings() { Container().Install<SharedOBJLoadingInstaller>(); }

}  // namespace korvan
