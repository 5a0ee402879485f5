/*
 * Builds the text spot and runs its short life. The installer binds the record, model and
 * controller; the view writes the record's texts into its labels when it initialises, apart from
 * any Load. With nothing to fetch, a Load only moves the model to Loaded.
 */
#include "spots/text/TextSpot.h"

#include "platform/di/GameObjectContext.h"
#include "platform/engine/Transform.h"
#include "platform/text/Text3DLabel.h"

namespace korvan {

TextSpotController::TextSpotController(std::shared_ptr<TextSpotModel> model) {
    TextSpotModel* spot = model.get();
    // The callback holds a plain pointer, so the model has to outlive this subscription. The state
    // is set last, so whoever reacts to Loaded finds the error cleared and the progress at 1.
    subscriptions_.Add(spot->Load().Subscribe([spot] {
        spot->LoadError().SetValue(nullptr);
        spot->LoadProgress().SetValue(1.0f);
        spot->LoadState().SetValue(LoadStates::Loaded);
    }));
}

void TextSpotView::Initialize() {
    text::ShowLabel(Header, Response()->Header);
    text::ShowLabel(Body, Response()->Body());
}

void TextSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    auto& container = Container();
    container.Bind<TextSpotResponse>().FromInstance(Record());
    container.BindInterfacesAndSelfTo<TextSpotModel>().AsSingle();
    // NonLazy creates the controller with the container; otherwise a Load could go unanswered.
    container.BindInterfacesAndSelfTo<TextSpotController>().AsSingle().NonLazy();
}

std::shared_ptr<engine::Template> TextSpotTemplate() {
    return engine::Template::Create("TextSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<TextSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        auto view = root.AddComponent<TextSpotView>();
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        auto& content = view->ContentContainer->GetTransform();
        view->Header = text::CreateLabel("Header", content);
        view->Body = text::CreateLabel("Body", content);
        // The body starts a line below the header.
        view->Body->GetTransform().SetLocalPosition(Vector3(0, -0.08f, 0));
    });
}

}  // namespace korvan
