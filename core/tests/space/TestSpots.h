/*
 * Builds fake spots through the same dependency injection that real ones use. DrivenSpotTemplate
 * makes an object with a context and an installer; the installer binds the record, a new
 * SpotCalls, the model and the controller, and the controller subscribes to the model's commands.
 * Model and controller share the SpotCalls, through which a test reads what happened. Loading
 * never completes by itself here: after Load the spot remains in Loading until the test writes
 * another state. Spot and Space create the records to start from.
 */
#pragma once
// A spot type for tests whose loading the test drives: Load moves it to Loading (unless it is
// already Loaded); the test then writes progress, error and state as a real controller would. It
// is pausable, resettable, media-based and has materials (the test plays the scripts' part), and
// counts what it was asked to do.

#include <memory>
#include <string>
#include <vector>

#include "core/data/SpaceResponse.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotModel.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Template.h"

namespace korvan::testing {

// The model counts disposals and the controller counts the other four. A model constructed
// directly, without a controller, therefore counts its disposals only. Whoever holds the shared
// pointer can still read the counts after the spot is gone.
struct SpotCalls {
    int loads = 0, pauses = 0, resumes = 0, resets = 0, disposals = 0;
};

template <typename TResponse>
class DrivenSpotModel final : public SpotModelOf<DrivenSpotModel<TResponse>, TResponse>,
                              public IPausableSpotModel,
                              public IResettableSpotModel,
                              public IMediaBasedSpotModel,
                              public IMaterialsSpotModel {
public:
    using Base = SpotModelOf<DrivenSpotModel<TResponse>, TResponse>;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IPausableSpotModel, IResettableSpotModel,
                                      IMediaBasedSpotModel, IMaterialsSpotModel>;
    using Inject = di::Inject<engine::Ref<engine::GameObject>, TResponse, SpotCalls>;
    // Pause and resume are built on canPause_, so setting it to false disables both; reset_ is not
    // tied to it. Members are initialized in declaration order, so canPause_ must stay declared
    // above the commands.
    DrivenSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> object, std::shared_ptr<TResponse> record,
                    std::shared_ptr<SpotCalls> calls)
        : Base(std::move(object), std::move(record)), calls_(std::move(calls)), pause_(canPause_), resume_(canPause_) {}

    const rx::ReactiveCommand<>& Pause() const override { return pause_; }
    const rx::ReactiveCommand<>& Resume() const override { return resume_; }
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::ReactiveProperty<bool>& HasAudio() const override { return hasAudio_; }
    const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const override { return materialUpdate_; }
    const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const override {
        return materialSet_;
    }
    // The accessors return const references, yet a test can write through them, because SetValue
    // can be called on a const property.
    const rx::ReactiveProperty<SpotRendererList>& Renderers() const override { return renderers_; }
    // Whether Pause and Resume can execute (for the pausable-spots query).
    const rx::ReactiveProperty<bool>& CanPause() const { return canPause_; }
    const std::shared_ptr<SpotCalls>& Calls() const { return calls_; }

    // The check has to come before the base class disposes the model, so that a repeated Dispose
    // is not counted again.
    void Dispose() override {
        if (!this->IsDisposed()) ++calls_->disposals;
        Base::Dispose();
    }

private:
    std::shared_ptr<SpotCalls> calls_;
    rx::ReactiveProperty<bool> canPause_{true};
    rx::ReactiveCommand<> pause_, resume_, reset_;
    rx::ReactiveProperty<bool> hasAudio_{false};
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    // Starts as a null list, not an empty one, so a subscriber has to cope with null until the
    // test sets renderers.
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
};

template <typename TResponse>
class DrivenSpotController final : public IDisposable {
public:
    using Model = DrivenSpotModel<TResponse>;
    using Inject = di::Inject<Model>;
    using Interfaces = di::Interfaces<>;
    explicit DrivenSpotController(std::shared_ptr<Model> model) {
        // The handlers are stored in the model's own commands. Capturing the shared pointer there
        // would make the model keep itself alive, so they capture a raw pointer.
        Model* spot = model.get();
        subscriptions_.Add(spot->Load().Subscribe([spot] {
            // Counted before the state is looked at, so a Load on a spot that is already Loaded
            // still shows up in the count.
            ++spot->Calls()->loads;
            if (spot->LoadState().Value() == LoadStates::Loaded) return;
            // Error and progress are cleared before the state changes, so an observer of Loading
            // does not see values left by an earlier load. A Load during Loading starts the
            // progress at zero again.
            spot->LoadError().SetValue(nullptr);
            spot->LoadProgress().SetValue(0.0f);
            spot->LoadState().SetValue(LoadStates::Loading);
        }));
        subscriptions_.Add(spot->Pause().Subscribe([spot] { ++spot->Calls()->pauses; }));
        subscriptions_.Add(spot->Resume().Subscribe([spot] { ++spot->Calls()->resumes; }));
        subscriptions_.Add(spot->Reset().Subscribe([spot] { ++spot->Calls()->resets; }));
    }
    // Ends the counting and the reaction to Load; the model itself is left alone.
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

template <typename TResponse>
class DrivenSpotInstaller final
    : public SpotInstaller<DrivenSpotInstaller<TResponse>, DrivenSpotModel<TResponse>, TResponse> {
public:
    void InstallBindings() override {
        this->InstallSpotBindings();
        auto& container = this->Container();
        // The record is bound as an instance, so the model works on the very object that the test
        // passed in.
        container.template Bind<TResponse>().FromInstance(this->Record());
        // Created per installation, so each spot has counters of its own.
        container.template Bind<SpotCalls>().FromInstance(std::make_shared<SpotCalls>());
        container.template BindInterfacesAndSelfTo<DrivenSpotModel<TResponse>>().AsSingle();
        // Nothing asks the container for the controller. Without NonLazy it would not be created,
        // and Load would neither be counted nor change the state.
        container.template BindInterfacesAndSelfTo<DrivenSpotController<TResponse>>().AsSingle().NonLazy();
    }
};

template <typename TResponse>
std::shared_ptr<engine::Template> DrivenSpotTemplate() {
    return engine::Template::Create("DrivenSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<DrivenSpotInstaller<TResponse>>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
    });
}

// Gives null for a null spot, for another kind of spot, and also for a driven spot of a different
// record type, since each TResponse makes a separate class.
template <typename TResponse>
std::shared_ptr<DrivenSpotModel<TResponse>> AsDriven(const std::shared_ptr<ISpotModel>& spot) {
    return std::dynamic_pointer_cast<DrivenSpotModel<TResponse>>(spot);
}

// A spot record of a new uuid with a name and whether it shows on start.
template <typename TResponse>
std::shared_ptr<TResponse> Spot(const std::string& name, bool showOnStart = true) {
    auto spot = std::make_shared<TResponse>();
    spot->Uuid = Guid::NewGuid();
    spot->Name = name;
    spot->ShowOnStart = showOnStart;
    return spot;
}

// A space record of a new uuid holding `spots`.
inline std::shared_ptr<SpaceResponse> Space(std::vector<std::shared_ptr<SpotResponse>> spots) {
    auto space = std::make_shared<SpaceResponse>(Guid::NewGuid());
    space->Title = "Test space";
    space->Spots = std::move(spots);
    return space;
}

}  // namespace korvan::testing
