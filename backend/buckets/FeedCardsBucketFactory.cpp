/*
 * Sets up two bindings of one factory type: the first forwards to the cached factory, while the
 * one marked "generic" constructs buckets and is reserved for the cached factory.
 */
#include "backend/buckets/FeedBucketCachedFactory.h"
#include "backend/buckets/FeedCardsBucket.h"
#include "platform/di/Factory.h"

namespace korvan {

void FeedCardsBucket::Factory::Install(di::DiContainer& container) {
    container.BindInterfacesAndSelfTo<FeedBucketCachedFactory>().AsSingle().NonLazy();
    container.BindFactory<FeedCardsBucket::Factory>().FromMethod(
        [](di::DiContainer& context, std::shared_ptr<IFeedResponse> feed) {
            return context.Resolve<IFeedCardsBucketFactory>()->Create(std::move(feed));
        });
    // If the cached factory were given the forwarding binding instead, creating a bucket would
    // lead back to itself.
    container.BindFactory<FeedCardsBucket::Factory>()
        .FromMethod([](di::DiContainer& context, std::shared_ptr<IFeedResponse> feed) {
            return std::make_shared<FeedCardsBucket>(std::move(feed), context.Resolve<IFeedBucketPageLoader>());
        })
        .WithId("generic")
        .WhenInjectedInto<FeedBucketCachedFactory>();
}

}  // namespace korvan
