#pragma once
// A spot type for hit tests: an image record drawn as a box of the record's position and scale
// (metres, in the space's frame), white and unlit, taking part in hit testing.

#include <memory>

#include "core/data/BlocksSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/spots/SpotTemplates.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/Transform.h"
#include "platform/render/tests/Support.h"

namespace korvan::testing {

class BoxSpotInstaller final
    : public SpotInstaller<BoxSpotInstaller, DrivenSpotModel<ImageSpotResponse>, ImageSpotResponse> {
public:
    void InstallBindings() override {
        InstallSpotBindings();
        GetTransform().SetLocalPosition(Record()->Position);
        GetTransform().SetLocalScale(Record()->Scale);
        auto& container = Container();
        container.Bind<ImageSpotResponse>().FromInstance(Record());
        container.Bind<SpotCalls>().FromInstance(std::make_shared<SpotCalls>());
        container.BindInterfacesAndSelfTo<DrivenSpotModel<ImageSpotResponse>>().AsSingle();
        container.BindInterfacesAndSelfTo<DrivenSpotController<ImageSpotResponse>>().AsSingle().NonLazy();
    }
};

// Image spots as boxes; code and unknown spots as the driven test spots.
inline std::shared_ptr<SpotTemplates> BoxSpotTemplates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->ImageSpotTemplate = engine::Template::Create("BoxSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<BoxSpotInstaller>();
        auto box = engine::GameObject::Create("box");
        box->GetTransform().SetParent(engine::Ref<engine::Transform>(&root.GetTransform()), false);
        auto renderer = box->AddComponent<render::MeshRenderer>();
        renderer->SetMesh(render::tests::BoxMesh());
        renderer->SetSharedMaterial(render::tests::MakeMaterial(render::BuiltinShaders::UnlitColor));
        auto hitTestables = root.AddComponent<HitTestablesCollection>();
        hitTestables->Renderers = {renderer};
        hitTestables->RequiresRuntimeUpdate = false;
        installer->HitTestables = hitTestables;
    });
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    return templates;
}

// An image spot record of a new uuid, drawn as a box at `position` of `scale`.
inline std::shared_ptr<ImageSpotResponse> BoxSpot(const Vector3& position, const Vector3& scale = Vector3(1.0f)) {
    auto spot = Spot<ImageSpotResponse>("box");
    spot->Position = position;
    spot->Scale = scale;
    return spot;
}

}  // namespace korvan::testing
