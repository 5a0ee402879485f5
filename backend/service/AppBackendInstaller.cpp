/*
 * Wires the app's REST client into the container. One eagerly created AppBackendService answers
 * for its own type and for both service interfaces, so whoever asks through either one shares its
 * state. The JSON converters are all bound under IJsonConverter, and those that report to a
 * handler look it up in their factory, not while the bindings are being installed.
 */
#include "backend/service/AppBackendInstaller.h"

#include "backend/records/AppDownloadsSettingsJsonConverter.h"
#include "backend/records/json/CategoryResponseJsonConverter.h"
#include "backend/records/json/CompanyDataJsonConverter.h"
#include "backend/records/json/FeedCardJsonConverter.h"
#include "backend/records/json/FeedResponseJsonConverter.h"
#include "backend/records/json/MyHomePageContentConverter.h"
#include "backend/service/AppBackendService.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"

namespace korvan {

void AppBackendInstaller::InstallBindings() {
    auto& container = Container();
    container.Bind<AppBackendSettings>().AsSingle().IfNotBound();
    container.BindInterfacesAndSelfTo<AppBackendService>().AsSingle().NonLazy();
    auto same = [](di::InjectContext& context) { return context.Resolve<AppBackendService>(); };
    // BindInterfacesAndSelfTo alone would add to bindings made earlier; Rebind replaces them, so a
    // request for the single service interface has one answer.
    container.Rebind<IAppBackendService>().FromMethod(same);
    container.Rebind<IBackendService>().FromMethod(same);

    container.Bind<IJsonConverter>().To<LessPrecisionVector3JsonConverter>().AsSingle();
    // The record converters hand what they read to the repositories' handlers, where bound.
    container.Bind<IJsonConverter>()
        .FromMethod([](di::InjectContext& context) {
            // TryResolve and not Resolve: the handler is optional, and the converter is created
            // without one as well.
            return std::make_shared<CategoryResponseJsonConverter>(context.TryResolve<ICategoryJsonConversionHandler>());
        })
        .AsSingle();
    container.Bind<IJsonConverter>()
        .FromMethod([](di::InjectContext& context) {
            return std::make_shared<FeedResponseJsonConverter>(context.TryResolve<IFeedJsonConversionHandler>());
        })
        .AsSingle();
    container.Bind<IJsonConverter>()
        .FromMethod([](di::InjectContext& context) {
            return std::make_shared<CompanyDataJsonConverter>(context.TryResolve<ICompanyDataJsonConversionHandler>());
        })
        .AsSingle();
    container.Bind<IJsonConverter>()
        .FromMethod([](di::InjectContext& context) {
            return std::make_shared<FeedCardJsonConverter>(context.TryResolve<IFeedCardJsonConversionHandler>());
        })
        .AsSingle();
    container.Bind<IJsonConverter>()
        .FromMethod([](di::InjectContext& context) {
            // Asks for the same handler interface as the feed card converter above, so both
            // converters hand over to the same binding.
            return std::make_shared<MyHomePageContentConverter>(context.TryResolve<IFeedCardJsonConversionHandler>());
        })
        .AsSingle();
    container.Bind<IJsonConverter>().To<AppDownloadsSettingsJsonConverter>().AsSingle();
}

}  // namespace korvan
