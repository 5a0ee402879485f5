/*
 * Fills a dependency-injection container with what a backend call needs, from settings and JSON
 * handling to the service itself. The settings are the one object that exists before binding
 * starts; the serializer comes from a factory that asks the container for its converters.
 */
#include "backend/service/BackendInstaller.h"

#include "backend/http/Api.h"
#include "backend/http/BackendErrorHandler.h"
#include "backend/pincodes/BackendProtectedSpacePincodeHandler.h"
#include "backend/pincodes/EncryptedFileSpacePincodeCache.h"
#include "backend/service/BackendService.h"
#include "core/json/JsonConvertersInstaller.h"
#include "core/json/JsonDotNetSerializer.h"

namespace korvan {

// A null argument is replaced by default settings, so the instance bound below is never null.
BackendInstaller::BackendInstaller(std::shared_ptr<BackendSettings> settings)
    : settings_(settings ? std::move(settings) : std::make_shared<BackendSettings>()) {}

void BackendInstaller::InstallBindings() {
    auto& container = Container();
    Install<JsonConvertersInstaller>();
    container.Bind<BackendSettings>().FromInstance(settings_);
    container.Bind<Api>().AsSingle();
    // Every converter bound in the container and its parents, bound before or after this one,
    // since the serializer is made on first use.
    container.Bind<IJsonSerializer>()
        .FromMethod([](di::InjectContext& context) {
            // The converter list is gathered once, at the first resolve; a converter bound after
            // that does not reach the shared serializer.
            return std::make_shared<JsonDotNetSerializer>(context.ResolveAll<IJsonConverter>());
        })
        .AsSingle();
    container.Bind<IErrorHandler>().To<BackendErrorHandler>().AsSingle();
    container.Bind<IBackendProtectedSpacePincodeHandler>().To<BackendProtectedSpacePincodeHandler>().AsSingle();
    // The check sees only what is bound by the time this line runs.
    container.Bind<IBackendService>().To<BackendService>().AsSingle().IfNotBound();
    container.Bind<IProtectedSpacePincodeCache>().To<EncryptedFileSpacePincodeCache>().AsSingle();
}

}  // namespace korvan
