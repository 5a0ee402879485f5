#pragma once
// The spot of a type this client does not handle: it keeps the spot's place in the space and
// loads at once, with nothing to show.

#include <memory>

#include "core/data/UnknownSpotResponse.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotModel.h"
#include "platform/engine/Template.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

class UnknownSpotModel final : public SpotModelOf<UnknownSpotModel, UnknownSpotResponse> {
public:
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable>;
    using SpotModelOf::Inject;
    UnknownSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                     std::shared_ptr<UnknownSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}
};

// Every Load ends Loaded at once. In the spot's sub-container, from construction until disposal.
class UnknownSpotController final : public IDisposable {
public:
    using Inject = di::Inject<UnknownSpotModel>;
    using Interfaces = di::Interfaces<>;
    explicit UnknownSpotController(std::shared_ptr<UnknownSpotModel> model);
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

class UnknownSpotInstaller final
    : public SpotInstaller<UnknownSpotInstaller, UnknownSpotModel, UnknownSpotResponse> {
public:
    void InstallBindings() override;
};

// The Unknown spot template: a GameObjectContext, an UnknownSpotInstaller and a HitTestablesCollection.
std::shared_ptr<engine::Template> UnknownSpotTemplate();

}  // namespace korvan
