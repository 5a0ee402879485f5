/*
 * Sets up the container of one space and ties the life of its content object to the space model.
 * InstallBindings binds the spots and actions first, then one shared SpaceModel and the
 * controllers that react to it. Start needs those bindings in place, since it resolves the model
 * to listen for its disposal, and OnDestroy ends that listening. SpaceModelTemplate puts the
 * installer on the same root as the container's context and the view.
 */
#include "core/space/SpaceModelInstaller.h"

#include "core/actions/ActionsInstaller.h"
#include "core/actions/IsolateSpotController.h"
#include "core/space/SpaceBoundsController.h"
#include "core/space/SpaceController.h"
#include "core/space/SpaceLoadController.h"
#include "core/space/SpaceModel.h"
#include "core/space/SpaceProfilerStatsController.h"
#include "core/space/SpaceSpotsController.h"
#include "core/space/SpaceStateController.h"
#include "core/space/SpaceView.h"
#include "core/spots/SpotsInstaller.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace korvan {

void SpaceModelInstaller::InstallBindings() {
    auto& container = Container();
    container.Install<SpotsInstaller>();
    container.Install<ActionsInstaller>();

    // Single, so the controllers and Start work on the same model; a second instance would leave
    // their subscriptions apart.
    container.BindInterfacesAndSelfTo<SpaceModel>().AsSingle();
    container.Bind<engine::Ref<engine::GameObject>>()
        .FromInstance(engine::Ref<engine::GameObject>(&GetGameObject()))
        .WhenInjectedInto<SpaceModel>();

    // NonLazy because the controllers do their work through subscriptions made in their
    // constructors; one created late would miss what the model announced before.
    container.BindInterfacesTo<SpaceController>().AsSingle().NonLazy();
    container.BindInterfacesTo<SpaceLoadController>().AsSingle().NonLazy();
    container.BindInterfacesTo<SpaceSpotsController>().AsSingle().NonLazy();
    container.BindInterfacesTo<SpaceBoundsController>().AsSingle().NonLazy();
    container.BindInterfacesTo<SpaceStateController>().AsSingle().NonLazy();
    container.BindInterfacesTo<SpaceProfilerStatsController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<IsolateSpotController>().AsSingle().NonLazy();

    // The space's "[Spots]" object, under the content object with its local pose kept; the spots
    // controller puts the spots in it, the space view shows and hides it.
    engine::Ref<engine::Transform> content(&GetTransform());
    // Cached, so the spots controller and the view share one object; with one each, the view would
    // show and hide an empty one.
    container.Bind<engine::Ref<engine::Transform>>()
        .FromMethod([content] {
            auto spots = engine::GameObject::Create("[Spots]");
            spots->GetTransform().SetParent(content, false);
            return engine::Ref<engine::Transform>(&spots->GetTransform());
        })
        .AsCached()
        .NonLazy()
        .WhenInjectedInto<SpaceSpotsController, DefaultSpaceView>();
}

void SpaceModelInstaller::Start() {
    auto model = Container().Resolve<SpaceModel>();
    engine::Ref<engine::GameObject> self(&GetGameObject());
    disposedSubscription_ = model->Disposed().Subscribe([self] {
        if (self) engine::Object::Destroy(engine::Ref<engine::Object>(self.Get()));
    });
}

void SpaceModelInstaller::OnDestroy() {
    // Null when the object is destroyed before Start has run.
    if (disposedSubscription_) disposedSubscription_->Dispose();
}

std::shared_ptr<engine::Template> SpaceModelTemplate(engine::Template::Builder extend) {
    // The lambda owns `extend`, as it can be called after this function has returned.
    return engine::Template::Create("SpaceModel", [extend = std::move(extend)](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        root.AddComponent<SpaceModelInstaller>();
        root.AddComponent<DefaultSpaceView>();
        if (extend) extend(root);
    });
}

}  // namespace korvan
