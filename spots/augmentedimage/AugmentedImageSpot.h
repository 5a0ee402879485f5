#pragma once
// The augmented image spot: a printed picture that anchors its space in AR. It downloads the
// picture as a readable texture, offers what an AR session needs to look for it (its
// ReferenceImage), runs its tracked action when the session finds it, and can show the picture
// inside the space.

#include <memory>
#include <string>
#include <vector>

#include "core/actions/Actions.h"
#include "core/data/AugmentedImageSpotResponse.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/ReadableTexture2D.h"

namespace korvan {

// Editor-set values of the type.
struct AugmentedImageSpotSettings {
    // Looked for when a spot names no picture; never destroyed by a spot.
    std::shared_ptr<render::Texture2D> DefaultReferenceImage;
};

// What an AR session looks for on behalf of one spot. When it finds the picture it places the
// space relative to it and executes the spot's Tracked command.
struct AugmentedReferenceImage {
    // The spot's uuid, hyphenated: the name of the reference image.
    std::string Name;
    // Readable; the settings' default picture when the spot names none.
    std::shared_ptr<render::Texture2D> Texture;
    bool IsDefaultImage = false;
    // The printed width in metres.
    float PhysicalWidth = 0;
    bool IsRequired = false;
    bool IsMovable = false;
    double SpaceScale = 0;
};

class AugmentedImageSpotModel final : public SpotModelOf<AugmentedImageSpotModel, AugmentedImageSpotResponse> {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, di::IInitializable, IDisposable>;
    AugmentedImageSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                            std::shared_ptr<AugmentedImageSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // Sets ShowImage from the record, then the base initialisation.
    void Initialize() override;

    // The picture, readable; none until loaded.
    const rx::ReactiveProperty<std::shared_ptr<render::Texture2D>>& Texture() const { return texture_; }
    const rx::ReactiveProperty<bool>& ShowImage() const { return showImage_; }
    const rx::ReactiveProperty<bool>& HasTrackedAction() const { return hasTrackedAction_; }
    // Executable only while HasTrackedAction is true.
    const rx::ReactiveCommand<>& Tracked() const { return tracked_; }

    // For the AR session; `defaultImage` is the settings' picture (to tell it apart).
    AugmentedReferenceImage ReferenceImage(const std::shared_ptr<render::Texture2D>& defaultImage) const;

private:
    rx::ReactiveProperty<std::shared_ptr<render::Texture2D>> texture_{nullptr};
    rx::ReactiveProperty<bool> showImage_{false};
    rx::ReactiveProperty<bool> hasTrackedAction_{false};
    rx::ReactiveCommand<> tracked_{hasTrackedAction_, false};
};

// Loads the picture (the settings' default when the record names none), destroys each downloaded
// picture it replaces and the last on disposal, and runs the tracked action on Tracked.
class AugmentedImageSpotController final : public IDisposable {
public:
    using Inject = di::Inject<AugmentedImageSpotModel, IAssetDownloader<ReadableTexture2D>, AugmentedImageSpotSettings,
                              ActionFactory>;
    using Interfaces = di::Interfaces<IDisposable>;
    AugmentedImageSpotController(std::shared_ptr<AugmentedImageSpotModel> model,
                                 std::shared_ptr<IAssetDownloader<ReadableTexture2D>> downloader,
                                 std::shared_ptr<AugmentedImageSpotSettings> settings,
                                 std::shared_ptr<ActionFactory> actions);
    ~AugmentedImageSpotController() override { Dispose(); }
    void Dispose() override;

private:
    void Load();

    std::shared_ptr<AugmentedImageSpotModel> model_;
    std::shared_ptr<IAssetDownloader<ReadableTexture2D>> downloader_;
    std::shared_ptr<AugmentedImageSpotSettings> settings_;
    std::shared_ptr<IAction> trackedAction_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    bool disposed_ = false;
};

// Shows the picture on its renderer and sizes the visuals to its printed width and proportions;
// the visuals follow ShowImage and lie flat unless the picture hangs on a wall.
class AugmentedImageSpotView final : public DefaultSpotView<AugmentedImageSpotModel, AugmentedImageSpotResponse> {
public:
    std::vector<engine::Ref<engine::GameObject>> Visuals;
    engine::Ref<render::MeshRenderer> ImageRenderer;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    std::shared_ptr<render::Material> material_;  // the renderer's own copy, made here
};

class AugmentedImageSpotInstaller final
    : public SpotInstaller<AugmentedImageSpotInstaller, AugmentedImageSpotModel, AugmentedImageSpotResponse> {
public:
    // Used when no parent container binds the settings.
    std::shared_ptr<AugmentedImageSpotSettings> Settings;

    void InstallBindings() override;
};

// The augmented image template: context, installer, hit testables, and a view whose content
// holds one visual, a unit quad.
std::shared_ptr<engine::Template> AugmentedImageSpotTemplate();

}  // namespace korvan
