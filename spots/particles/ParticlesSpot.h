#pragma once
// The particles spot: the particle effects of one binary glTF file (nodes carrying particle
// descriptions) at the spot's place, unscaled. It follows the glTF model spot's pattern without
// its size and scale commands, and keeps its animations and particle systems in its state.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/ParticlesSpotResponse.h"
#include "core/spots/AnimationsBasedSpotState.h"
#include "core/spots/AnimationsBasedStateController.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotContent.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotMaterialState.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonFields.h"
#include "platform/rx/CompositeDisposable.h"
#include "spots/assets/GLTFSceneWrapper.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/gltf/GLTFSceneDownloader.h"
#include "spots/gltf/GLTFSpot.h"

namespace korvan {

class ParticlesNodeInstantiator;

class ParticlesSpotModel : public SpotModelOf<ParticlesSpotModel, ParticlesSpotResponse>,
                           public IResettableSpotModel,
                           public IPausableSpotModel,
                           public ISetTimeBasedSpotModel,
                           public IClickableSpotModel,
                           public IProfilableSpotModel,
                           public IMaterialsSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IResettableSpotModel, IPausableSpotModel,
                                      ISetTimeBasedSpotModel, IClickableSpotModel, IProfilableSpotModel,
                                      IMaterialsSpotModel, di::IInitializable, IDisposable>;
    ParticlesSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                       std::shared_ptr<ParticlesSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // Restores the start state of the animations and particle systems captured after loading.
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::ReactiveCommand<>& Pause() const override { return pause_; }
    const rx::ReactiveCommand<>& Resume() const override { return resume_; }
    // Seconds.
    const rx::ReactiveCommand<float>& SetTime() const override { return setTime_; }
    // Executable only while HasClickAction is true.
    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }
    const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const override { return materialUpdate_; }
    const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const override {
        return materialSet_;
    }
    const rx::ReactiveProperty<SpotRendererList>& Renderers() const override { return renderers_; }

private:
    rx::ReactiveCommand<> reset_;
    rx::ReactiveCommand<> pause_;
    rx::ReactiveCommand<> resume_;
    rx::ReactiveCommand<float> setTime_;
    rx::ReactiveProperty<bool> hasClickAction_{false};
    rx::ReactiveCommand<> click_{hasClickAction_, false};
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
};

// The synchronised state of a particles spot (state type 21): animations, particle systems and
// materials.
class ParticlesSpotState final : public AnimationsBasedSpotState, public ISpotMaterialState {
public:
    ParticlesSpotState() : ParticlesSpotState(std::string()) {}
    // `uuid`: the spot's id, hyphenated.
    explicit ParticlesSpotState(std::string uuid) : AnimationsBasedSpotState(std::move(uuid)) { Type = 21; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<ParticlesSpotState>(); }
    static void Describe(JsonFields<ParticlesSpotState>& fields) {
        fields.Base<AnimationsBasedSpotState>();
        fields("mats", &ISpotMaterialState::materialStates);
    }
};

// Loads the file on every Load (nothing while Loaded): an empty url loads nothing; the scene goes
// under the content container with its own scale, at the container's origin, unrotated.
class ParticleSpotController final : public IDisposable {
public:
    using Inject = di::Inject<ParticlesSpotModel, SpotContentContainer, IAssetDownloader<GLTFSceneWrapper>>;
    using Interfaces = di::Interfaces<IDisposable>;
    ParticleSpotController(std::shared_ptr<ParticlesSpotModel> model,
                           std::shared_ptr<engine::Ref<engine::Transform>> container,
                           std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader);
    ~ParticleSpotController() override { Dispose(); }
    // Also asks the engine to release the assets that nothing references any more.
    void Dispose() override;

private:
    void Load();

    std::shared_ptr<ParticlesSpotModel> model_;
    engine::Ref<engine::Transform> container_;
    std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    bool disposed_ = false;
};

// Fixes the particle systems' seeds after the first load and carries out Reset, Pause, Resume
// and SetTime.
class ParticlesSpotStateController final : public AnimationsBasedStateController<ParticlesSpotState> {
public:
    using Inject = di::Inject<ParticlesSpotModel, SpotContentContainer>;
    using Interfaces = di::Interfaces<IDisposable>;
    ParticlesSpotStateController(std::shared_ptr<ParticlesSpotModel> spot,
                                 std::shared_ptr<engine::Ref<engine::Transform>> container);
};

class ParticlesSpotView final : public DefaultSpotView<ParticlesSpotModel, ParticlesSpotResponse> {
protected:
    void Initialize() override {}
};

// The import hooks of one spot: each import gets a particles instantiator; the descriptions are
// read from the downloaded file before it is parsed (and deleted) and built once its objects
// exist. Loads running side by side keep their own descriptions. Made as a shared object; the
// delegates hold it weakly. Main-thread only.
class ParticlesImportHooks : public std::enable_shared_from_this<ParticlesImportHooks> {
public:
    std::shared_ptr<InstantiatorProviderDelegate> Provider();
    std::shared_ptr<PreGltfImportLoadDelegate> PreImport();
    std::shared_ptr<PostGltfImportLoadDelegate> PostImport();

private:
    std::shared_ptr<ParticlesNodeInstantiator> Find(const GltfImport& import);

    // By import; an entry ends with its scene (or failed load).
    std::map<const GltfImport*, std::weak_ptr<ParticlesNodeInstantiator>> instantiators_;
};

class ParticlesSpotInstaller final
    : public SpotInstaller<ParticlesSpotInstaller, ParticlesSpotModel, ParticlesSpotResponse> {
public:
    engine::Ref<engine::Transform> ContentContainer;
    std::shared_ptr<GLTFSpotSettings> Settings;

    // Fails with std::logic_error when the content container or the settings are unusable.
    void InstallBindings() override;
};

// The particles spot template: context, installer, hit testables, view with preview and content
// containers, and the glTF spot's settings.
std::shared_ptr<engine::Template> ParticlesSpotTemplate();

// Registers ParticlesSpotState (state type 21).
void RegisterParticlesSpotStates(SpotStateTypes& types);

}  // namespace korvan
