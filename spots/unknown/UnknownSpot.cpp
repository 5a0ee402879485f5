/*
 * Ends a spot's loading in the same call that starts it, with no content fetched or built. The
 * template's object carries the installer, which binds the record, the model and the controller
 * that answers Load.
 */
#include "spots/unknown/UnknownSpot.h"

#include "platform/di/GameObjectContext.h"

namespace korvan {

UnknownSpotController::UnknownSpotController(std::shared_ptr<UnknownSpotModel> model) {
    UnknownSpotModel* spot = model.get();
    subscriptions_.Add(model->Load().Subscribe([spot] {
        spot->LoadError().SetValue(nullptr);
        spot->LoadProgress().SetValue(1.0f);
        // Set last, so whoever reacts to Loaded finds no error and full progress.
        spot->LoadState().SetValue(LoadStates::Loaded);
    }));
}

void UnknownSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    auto& container = Container();
    container.Bind<UnknownSpotResponse>().FromInstance(Record());
    container.BindInterfacesAndSelfTo<UnknownSpotModel>().AsSingle();
    // NonLazy, as only a constructed controller is subscribed to Load.
    container.BindInterfacesAndSelfTo<UnknownSpotController>().AsSingle().NonLazy();
}

std::shared_ptr<engine::Template> UnknownSpotTemplate() {
    return engine::Template::Create("UnknownSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<UnknownSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
    });
}

}  // namespace korvan
