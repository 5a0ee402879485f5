/*
 * Wires up a code spot and answers its Load. The installer binds the record, one model under
 * several interfaces, and the controller, whose subscription reports success at once because there
 * is nothing to fetch.
 */
#include "platform/di/GameObjectContext.h"
#include "spots/code/BlocksSpotController.h"
#include "spots/code/BlocksSpotInstaller.h"
#include "spots/code/BlocksSpotState.h"

namespace korvan {

BlocksSpotController::BlocksSpotController(std::shared_ptr<BlocksCodeSpotModel> model) {
    // The callback is stored by the model's own command, so an owning pointer in it would make the
    // model keep itself alive.
    BlocksCodeSpotModel* spot = model.get();
    subscriptions_.Add(model->Load().Subscribe([spot] {
        // The state changes last, so whoever reacts to Loaded finds no old error and full
        // progress.
        spot->LoadError().SetValue(nullptr);
        spot->LoadProgress().SetValue(1.0f);
        spot->LoadState().SetValue(LoadStates::Loaded);
    }));
}

void BlocksSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    auto& container = Container();
    container.Bind<BlocksSpotResponse>().FromInstance(Record());
    container
        .Bind<BlocksCodeSpotModel, ISpotModel, IHitTestable, IPausableSpotModel, di::IInitializable, IDisposable>()
        .To<NonAbstractBlocksCodeSpotModel>()
        .AsSingle()
        .NonLazy();
    container.BindInterfacesAndSelfTo<BlocksSpotController>().AsSingle().NonLazy();
}

std::shared_ptr<engine::Template> BlocksSpotTemplate() {
    return engine::Template::Create("BlocksSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<BlocksSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
    });
}

void RegisterBlocksSpotStates(SpotStateTypes& types) { types.Register<BlocksSpotState>(); }

}  // namespace korvan
