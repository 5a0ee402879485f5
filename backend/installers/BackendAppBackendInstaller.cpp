/*
 * Registers the app's backend objects with the dependency container in a single pass. Bindings
 * name the interfaces an object answers to and how long it lives; the two FromMethod functions run
 * later, when the container makes their objects, and so may resolve types bound further down. Most
 * objects are shared singletons made eagerly, because many of them are there to react to events
 * and not to be asked for. The order of the lines matters wherever several objects share an
 * interface and are collected as a list.
 */
#include "backend/installers/BackendAppBackendInstaller.h"

#include "backend/buckets/DefaultFeedBucketPageLoader.h"
#include "backend/buckets/FeedBucketRepository.h"
#include "backend/buckets/FeedCardsBucket.h"
#include "backend/categories/LoadCategoriesController.h"
#include "backend/controllers/BlockControllers.h"
#include "backend/controllers/FlagControllers.h"
#include "backend/controllers/OptionsControllers.h"
#include "backend/controllers/SpaceRelationControllers.h"
#include "backend/controllers/SubscribeControllers.h"
#include "backend/controllers/UserStoryDeleteController.h"
#include "backend/controllers/UserStoryLikesController.h"
#include "backend/controllers/UserStoryOptionsController.h"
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
    // One converter stands behind all four interfaces, so whichever kind of record is converted,
    // the results reach the same repositories.
    container
        .Bind<IFeedCardJsonConversionHandler, ICompanyDataJsonConversionHandler, ICategoryJsonConversionHandler,
              IFeedJsonConversionHandler>()
        .FromMethod([](di::InjectContext& context) {
            // Made by hand because the last argument is a member of AppDevicePrefs and not a bound
            // type the container could supply by itself.
            return std::make_shared<ContentToReposJsonConversionHandler>(
                context.Resolve<FeedCardsRepository>(), context.Resolve<MySpaceCardsRepository>(),
                context.Resolve<CompanyPageRepository>(), context.Resolve<FeedResponseRepository>(),
                context.Resolve<AppDevicePrefs>()->ChosenLanguage);
        })
        .AsSingle()
        .NonLazy();
    // The app shell binds its fuller user model under this type too; then that one is used.
    container.Bind<AppBackendUserModel>().AsSingle().NonLazy().IfNotBound();
    // Bound under its interfaces only, so it cannot be resolved by its class name.
    container.BindInterfacesTo<LoadCategoriesController>().AsSingle().NonLazy();

    // Both contracts lead to one instance. With an instance for each, a refresh would clear an
    // object nobody reads while the cards in use stayed. The same holds for the three repositories
    // below.
    container.Bind<IClearableRepository, FeedCardsRepository>().To<FeedCardsRepository>().AsSingle().NonLazy();
    container.Bind<IClearableRepository, CompanyPageRepository>().To<CompanyPageRepository>().AsSingle().NonLazy();
    container.Bind<IClearableRepository, UserDetailPageRepository>().To<UserDetailPageRepository>().AsSingle().NonLazy();
    container.Bind<IClearableRepository, MySpaceCardsRepository>().To<MySpaceCardsRepository>().AsSingle().NonLazy();
    // Made when the container is built, after every binding below is in place, so it gets all
    // clearable repositories.
    container.Bind<RepositoriesClearController>()
        .FromMethod([](di::InjectContext& context) {
            // The list is resolved once, when the controller is made. A further repository joins
            // it by being bound under IClearableRepository in this method; nothing has to change
            // here.
            return std::make_shared<RepositoriesClearController>(context.Resolve<AppCommands>()->ObserveRefreshFeeds(),
                                                                 context.ResolveAll<IClearableRepository>());
        })
        .AsSingle()
        .NonLazy();

    // The content controllers, in the order their rows list them.
    container.BindInterfacesAndSelfTo<SpaceBookmarksController>().AsSingle().NonLazy();
    // The controllers bound with "AndSelf" can be resolved by their own class as well as by their
    // interfaces, and both ways give the same object.
    container.BindInterfacesAndSelfTo<SpaceLikesController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<SpaceBlockController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<CompanySubscribeController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<CompanyBlockController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<UserSubscribeController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<UserBlockController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<UserStoryLikesController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<UserStoryBlockController>().AsSingle().NonLazy();
    // From here to the last controller only the interfaces are bound, so code that needs one of
    // these by class has to change its binding first.
    container.BindInterfacesTo<SpaceOptionsController>().AsSingle().NonLazy();
    container.BindInterfacesTo<SpaceFlagController>().AsSingle().NonLazy();
    container.BindInterfacesTo<CompanyOptionsController>().AsSingle().NonLazy();
    container.BindInterfacesTo<CompanyFlagController>().AsSingle().NonLazy();
    container.BindInterfacesTo<UserStoryOptionsController>().AsSingle().NonLazy();
    container.BindInterfacesTo<UserStoryDeleteController>().AsSingle().NonLazy();
    container.BindInterfacesTo<UserStoryFlagController>().AsSingle().NonLazy();
    container.BindInterfacesTo<UserFlagController>().AsSingle().NonLazy();
    container.BindInterfacesTo<UserOptionsController>().AsSingle().NonLazy();

    // Bound under its own type alone, so the clear controller, which collects
    // IClearableRepository, does not receive it.
    container.Bind<FeedResponseRepository>().AsSingle().NonLazy();
    // Stands after the four repositories above because its place here decides its place in the
    // list of clearable ones.
    container.BindInterfacesAndSelfTo<FeedBucketRepository>().AsSingle().NonLazy();
    // The one binding here without NonLazy: the loader is made when first asked for and then
    // reused.
    container.BindInterfacesAndSelfTo<DefaultFeedBucketPageLoader>().AsCached();
    // Adds the bucket factories' own bindings. It comes after the bucket repository so that the
    // shared buckets of the cached factory end up last in the clearing order.
    FeedCardsBucket::Factory::Install(container);
}

}  // namespace korvan
