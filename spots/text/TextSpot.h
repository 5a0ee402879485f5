#pragma once
// The text spot: a flat panel of a header line and a body text from the record. Nothing to
// download, no scaling, no synchronised state.

#include <memory>

#include "core/data/TextSpotResponse.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"

namespace korvan {

class TextSpotModel final : public SpotModelOf<TextSpotModel, TextSpotResponse> {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, di::IInitializable, IDisposable>;
    TextSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<TextSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}
};

// Every Load completes at once.
class TextSpotController final : public IDisposable {
public:
    using Inject = di::Inject<TextSpotModel>;
    using Interfaces = di::Interfaces<IDisposable>;
    explicit TextSpotController(std::shared_ptr<TextSpotModel> model);
    ~TextSpotController() override { Dispose(); }
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

// Sets the header and body labels once, when it initialises; an empty text hides its object.
class TextSpotView final : public DefaultSpotView<TextSpotModel, TextSpotResponse> {
public:
    // Either may be none.
    engine::Ref<engine::GameObject> Header;
    engine::Ref<engine::GameObject> Body;

protected:
    void Initialize() override;
};

class TextSpotInstaller final : public SpotInstaller<TextSpotInstaller, TextSpotModel, TextSpotResponse> {
public:
    void InstallBindings() override;
};

// The text spot template: context, installer, hit testables, and a view with the header and body
// labels in its content container.
std::shared_ptr<engine::Template> TextSpotTemplate();

}  // namespace korvan
