#include "backend/installers/BackendAppBackendInstaller.h"

#include "backend/buckets/DefaultFeedBucketPageLoader.h"
#include "backend/buckets/FeedBucketRepository.h"
#include "backend/buckets/FeedCardsBucket.h"
#include "backend/categories/LoadCategoriesController.h"
#include "backend/repositories/CompanyPageRepository.h"
#include "backend/repositories/ContentToReposJsonConversionHandler.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/repositories/FeedResponseRepository.h"
#include "backend/repositories/MySpaceCardsRepository.h"
#include "backend/repositories/RepositoriesClearController.h"
#include "backend/repositories/UserDetailPageRepository.h"
#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/seams/AppDevicePrefs.h"
#include "platform/di/DiContainer.h"

namespace korvan {

void BackendAppBackendInstaller::InstallBindings() {
    auto& container = Container();
    container
        .Bind<IFeedCardJsonConversionHandler, ICompanyDataJsonConversionHandler, ICategoryJsonConversionHandler,
              IFeedJsonConversionHandler>()
        .FromMethod([](di::InjectContext& context) {
            return std::make_shared<ContentToReposJsonConversionHandler>(
                context.Resolve<FeedCardsRepository>(), context.Resolve<MySpaceCardsRepository>(),
                context.Resolve<CompanyPageRepository>(), context.Resolve<FeedResponseRepository>(),
                context.Resolve<AppDevicePrefs>()->ChosenLanguage);
        })
        .AsSingle()
        .NonLazy();
    // The app shell binds its fuller user model under this type too; then that one is used.
    container.Bind<AppBackendUserModel>().AsSingle().NonLazy().IfNotBound();
    container.BindInterfacesTo<LoadCategoriesController>().AsSingle().NonLazy();

    container.Bind<IClearableRepository, FeedCardsRepository>().To<FeedCardsRepository>().AsSingle().NonLazy();
    container.Bind<IClearableRepository, CompanyPageRepository>().To<CompanyPageRepository>().AsSingle().NonLazy();
    container.Bind<IClearableRepository, UserDetailPageRepository>().To<UserDetailPageRepository>().AsSingle().NonLazy();
    container.Bind<IClearableRepository, MySpaceCardsRepository>().To<MySpaceCardsRepository>().AsSingle().NonLazy();
    // Made when the container is built, after every binding below is in place, so it gets all
    // clearable repositories.
    container.Bind<RepositoriesClearController>()
        .FromMethod([](di::InjectContext& context) {
            return std::make_shared<RepositoriesClearController>(context.Resolve<AppCommands>()->ObserveRefreshFeeds(),
                                                                 context.ResolveAll<IClearableRepository>());
        })
        .AsSingle()
        .NonLazy();

    container.Bind<FeedResponseRepository>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<FeedBucketRepository>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<DefaultFeedBucketPageLoader>().AsCached();
    FeedCardsBucket::Factory::Install(container);
}

}  // namespace korvan
