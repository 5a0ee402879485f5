#pragma once
// The asset-package spot's template: its view and installer, and the registration of its state
// class.

#include <memory>

#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "spots/assetpackage/AssetBundleSpotModel.h"

namespace korvan {

// Shows the spot's size as a box, set once when the view starts.
class AssetBundleSpotView final : public DefaultSpotView<AssetBundleSpotModel, AssetBundleSpotResponse> {
public:
    engine::Ref<engine::Transform> Bounds;

protected:
    void Initialize() override {
        if (Bounds) Bounds->SetLocalScale(Response()->Size());
    }
};

class AssetBundleSpotInstaller final
    : public SpotInstaller<AssetBundleSpotInstaller, AssetBundleSpotModel, AssetBundleSpotResponse> {
public:
    engine::Ref<engine::Transform> ContentContainer;

    // Fails with std::logic_error when the content container is missing.
    void InstallBindings() override;
};

// The asset-package spot template: context, installer, hit testables, view with preview and
// content containers and the bounds box.
std::shared_ptr<engine::Template> AssetBundleSpotTemplate();

// Registers AssetBundleSpotState (state type 9).
void RegisterAssetBundleSpotStates(SpotStateTypes& types);

}  // namespace korvan
