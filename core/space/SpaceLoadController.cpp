#include "core/space/SpaceLoadController.h"

#include <algorithm>
#include <tuple>

#include "core/data/ISpotResponseSupportsRuntimeShaders.h"
#include "platform/rx/AsyncSubject.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"

namespace korvan {

SpaceLoadController::SpaceLoadController(std::shared_ptr<SpaceModel> model, std::shared_ptr<IRuntimeShaders> shaders)
    : model_(std::move(model)), shaders_(std::move(shaders)) {
    // Every new record, also the initial none, ends what was going on.
    disposables_.Add(model_->Data().Subscribe([this](const std::shared_ptr<SpaceResponse>&) { Cancel(); }));

    // Each Load prepares at once and evaluates the shader gate one frame later. The gate's
    // subscription belongs to the load, so a newer Load, a data change or the end of the load
    // drops it, and a failed gate fails only its own load.
    disposables_.Add(model_->Load().Subscribe([this] {
        PrepareLoad();
        auto gate = rx::DelayFrame(1).SelectMany([this](rx::Unit) { return ShaderGate(); });
        loadDisposables_.Add(gate.Subscribe([this](rx::Unit) { CommenceLoad(); },
                                            [this](std::exception_ptr error) { FailWith(error); }));
    }));

    disposables_.Add(rx::CombineLatest(model_->Load().CanExecute(), model_->AutoLoad(), model_->LoadState(),
                                       [](bool canLoad, bool autoLoad, LoadStates state) {
                                           return canLoad && autoLoad && state == LoadStates::None;
                                       })
                         .Where([](bool start) { return start; })
                         .DelayFrame(1)
                         .Subscribe([this](bool) { model_->Load().Execute(); }));
}

SpaceLoadController::~SpaceLoadController() = default;

void SpaceLoadController::Dispose() {
    disposables_.Dispose();
    loadDisposables_.Dispose();
}

void SpaceLoadController::Cancel() {
    loadDisposables_.Clear();
    model_->LoadProgress().SetValue(0.0f);
    model_->LoadErrors().SetValue(nullptr);
    model_->LoadState().SetValue(LoadStates::None);
}

void SpaceLoadController::PrepareLoad() {
    loadDisposables_.Clear();
    model_->LoadErrors().SetValue(nullptr);
    model_->LoadState().SetValue(LoadStates::Loading);
}

rx::Observable<rx::Unit> SpaceLoadController::ShaderGate() {
    const auto& spots = model_->Spots().Items();
    const bool needsShaders = std::any_of(spots.begin(), spots.end(), [](const std::shared_ptr<ISpotModel>& spot) {
        return dynamic_cast<const ISpotResponseSupportsRuntimeShaders*>(spot->AbstractResponse().get()) != nullptr;
    });
    if (!needsShaders || !shaders_ || shaders_->State().Value() == RuntimeShadersStates::Ready)
        return rx::Return(rx::Unit{});

    rx::AsyncSubject<rx::Unit> signal;
    loadDisposables_.Add(shaders_->State().Subscribe([signal](RuntimeShadersStates state) {
        if (state != RuntimeShadersStates::Ready) return;
        signal.OnNext(rx::Unit{});
        signal.OnCompleted();
    }));
    loadDisposables_.Add(shaders_->InitializeFailed().Merge(shaders_->LoadingFailed()).Subscribe(
        [signal](const std::exception_ptr& error) { signal.OnError(error); }));
    shaders_->Initialize();
    return signal;
}

void SpaceLoadController::FailWith(std::exception_ptr error) {
    loadDisposables_.Clear();
    model_->LoadErrors().SetValue(std::make_shared<const std::vector<std::exception_ptr>>(1, error));
    model_->LoadState().SetValue(LoadStates::Failed);
}

void SpaceLoadController::CommenceLoad() {
    if (model_->LoadState().Value() != LoadStates::Loading) return;
    const SpotModelList spots = model_->Spots().Items();
    if (spots.empty()) {
        model_->LoadProgress().SetValue(1.0f);
        model_->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    auto errors = std::make_shared<std::vector<std::exception_ptr>>();

    for (const auto& spot : spots) spot->Load().Execute();

    std::vector<rx::Observable<LoadStates>> states;
    std::vector<rx::Observable<float>> progress;
    std::vector<rx::Observable<std::exception_ptr>> spotErrors;
    for (const auto& spot : spots) {
        states.push_back(spot->LoadState());
        progress.push_back(spot->LoadProgress());
        spotErrors.push_back(spot->LoadError());
    }

    // The state watch comes first: in the frame a load completes it ends the progress watch
    // before that samples.
    loadDisposables_.Add(rx::CombineLatest(std::move(states))
                             .SampleFrame()
                             .DistinctUntilChanged()
                             .Subscribe([this, errors](const std::vector<LoadStates>& all) {
                                 const bool pending = std::any_of(all.begin(), all.end(), [](LoadStates state) {
                                     return state == LoadStates::None || state == LoadStates::Loading;
                                 });
                                 if (pending) return;
                                 loadDisposables_.Clear();
                                 if (std::find(all.begin(), all.end(), LoadStates::Failed) != all.end()) {
                                     model_->LoadErrors().SetValue(
                                         std::make_shared<const std::vector<std::exception_ptr>>(*errors));
                                     model_->LoadState().SetValue(LoadStates::Failed);
                                 } else {
                                     // The progress watch may not have sampled the last spot
                                     // values; a loaded space is complete.
                                     model_->LoadProgress().SetValue(1.0f);
                                     model_->LoadState().SetValue(LoadStates::Loaded);
                                 }
                             }));

    const float count = static_cast<float>(spots.size());
    loadDisposables_.Add(rx::CombineLatest(std::move(progress))
                             .SampleFrame()
                             .DistinctUntilChanged()
                             .Subscribe([this, count](const std::vector<float>& all) {
                                 float sum = 0.0f;
                                 for (float value : all) sum += value;
                                 model_->LoadProgress().SetValue(sum / count);
                             }));

    loadDisposables_.Add(rx::Merge(std::move(spotErrors)).Subscribe([errors](const std::exception_ptr& error) {
        if (error) errors->push_back(error);
    }));
}

}  // namespace korvan
