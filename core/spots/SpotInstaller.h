#pragma once
// The base of every spot template's installer: a component on the template's root, beside its
// GameObjectContext, that receives the spot record when the spot is created.

#include <memory>
#include <stdexcept>
#include <string>

#include "core/hit-testing/HitTestablesCollection.h"
#include "core/hit-testing/HitTestablesColorizer.h"
#include "core/hit-testing/HitTestingInstaller.h"
#include "core/spots/ISpotModel.h"
#include "core/spots/RuntimeHitTestablesColorizer.h"
#include "core/spots/RuntimeProfilerStatsController.h"
#include "core/spots/SpaceClickEventController.h"
#include "core/spots/SpotContent.h"
#include "core/spots/SpotRenderersController.h"
#include "platform/di/Installer.h"
#include "platform/di/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Observable.h"

namespace korvan {

namespace detail {
// The class name without its namespaces, for the installers' messages.
std::string ShortTypeName(const std::string& qualified);
}  // namespace detail

// TDerived: the concrete installer; TModel: its model class; TResponse: its record class.
// InstallBindings of the derived class calls InstallSpotBindings() first, then binds its record
// (Record()), its content container (BindContentContainer), model and controllers, and the shared
// spot controllers that apply to its type (the Bind... rows below), each created with the container. Once the instance starts, the installer destroys its root
// object when the model is disposed. Main thread only.
template <typename TDerived, typename TModel, typename TResponse>
class SpotInstaller : public engine::Component, public di::IInstaller, public di::IInjectable {
public:
    // The objects of the template's content that take part in hit testing; set by the template.
    engine::Ref<HitTestablesCollection> HitTestables;

    void Construct(di::InjectContext& context) override { record_ = context.TryResolve<TResponse>(); }

protected:
    const std::shared_ptr<TResponse>& Record() const { return record_; }

    void InstallSpotBindings() {
        const std::string name = detail::ShortTypeName(di::TypeName<TDerived>());
        if (!HitTestables) throw std::logic_error(name + "'s hit testables cannot be null");
        if (!record_) throw std::logic_error(name + "'s spot record cannot be null");
        auto& container = Container();
        container.template Bind<Guid>().template FromResolveGetter<ISpotModel>(
            [](ISpotModel& model) { return model.Uuid(); });
        container.template Bind<engine::Ref<engine::GameObject>>().FromInstance(
            engine::Ref<engine::GameObject>(&GetGameObject()));
        container.template Bind<engine::Ref<HitTestablesCollection>>().FromInstance(HitTestables);
        BindSpaceClickEventController(container);
        BindHitTestablesColorizer(container);
    }

    // The object under which the type builds or loads its content.
    void BindContentContainer(const engine::Ref<engine::Transform>& content) {
        Container().template Bind<engine::Ref<engine::Transform>>().WithId(std::string(kSpotContentContainerId))
            .FromInstance(content);
    }
    // Colours loaded content for hit testing; nothing where hit testing is not installed.
    void BindRuntimeHitTestablesColorizer() {
        auto& container = Container();
        if (!container.template HasBinding<IHitTestableColorizer>()) return;
        container.template BindInterfacesAndSelfTo<RuntimeHitTestablesColorizer>().AsSingle().NonLazy();
    }
    void BindRuntimeProfilerStatsController() {
        Container().template BindInterfacesAndSelfTo<RuntimeProfilerStatsController>().AsSingle().NonLazy();
    }
    void BindSpotRenderersController() {
        Container().template BindInterfacesAndSelfTo<SpotRenderersController>().AsSingle().NonLazy();
    }

    void Start() override {
        auto model = Container().template Resolve<TModel>();
        engine::Ref<engine::GameObject> self(&GetGameObject());
        disposedSubscription_ = model->Disposed().Subscribe([self] {
            if (self) engine::Object::Destroy(engine::Ref<engine::Object>(self.Get()));
        });
    }

    void OnDestroy() override {
        if (disposedSubscription_) disposedSubscription_->Dispose();
    }

private:
    std::shared_ptr<TResponse> record_;
    DisposablePtr disposedSubscription_;
};

}  // namespace korvan
