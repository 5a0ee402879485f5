#include "core/space/SpaceLoadController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/data/ISpotResponseSupportsRuntimeShaders.h"
#include "platform/rx/AsyncSubject.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"

namespace korvan {

namespace {

// Follows the spots of one load: their states, progress and errors. It keeps running totals
// (spots still pending, spots failed, the sum of the progress values), so that a change of one
// spot costs the same whatever the number of spots, and reads the totals at most once a frame.
// It ends the load, clearing the load's disposables, when no spot is pending any more.
class LoadWatch final : public IDisposable {
public:
    LoadWatch(SpaceModel& model, CompositeDisposable& loadDisposables, size_t spots)
        : model_(model),
          loadDisposables_(loadDisposables),
          states_(spots, LoadStates::None),
          progress_(spots, 0),
          pending_(spots) {}
    ~LoadWatch() override { Dispose(); }

    void Start(const SpotModelList& spots) {
        // One frame hook reads the states, then the progress: in the frame the load completes, the
        // progress of that frame is not taken.
        subscriptions_.reserve(3 * spots.size() + 1);
        subscriptions_.push_back(rx::EveryUpdate().Subscribe([this](int64_t) { OnFrame(); }));
        for (size_t i = 0; i < spots.size(); ++i)
            subscriptions_.push_back(spots[i]->LoadState().Subscribe([this, i](LoadStates state) { SetState(i, state); }));
        for (size_t i = 0; i < spots.size(); ++i)
            subscriptions_.push_back(spots[i]->LoadProgress().Subscribe([this, i](float value) { SetProgress(i, value); }));
        for (const auto& spot : spots)
            subscriptions_.push_back(spot->LoadError().Subscribe([this](const std::exception_ptr& error) {
                if (error) errors_.push_back(error);
            }));
    }

    void Dispose() override {
        auto subscriptions = std::move(subscriptions_);
        subscriptions_.clear();
        for (auto& subscription : subscriptions)
            if (subscription) subscription->Dispose();
    }

private:
    // Progress is summed in fixed point, so that adding and taking back a value leaves no rounding
    // behind however many changes a load sees. Values are clamped to a range no progress leaves.
    static constexpr double kProgressUnit = 4294967296.0;  // 2^32 per unit of progress
    static int64_t Fixed(float value) {
        if (!(value == value)) return 0;  // NaN
        const double clamped = std::clamp(static_cast<double>(value), -1048576.0, 1048576.0);
        return static_cast<int64_t>(std::llround(clamped * kProgressUnit));
    }
    static bool IsPending(LoadStates state) { return state == LoadStates::None || state == LoadStates::Loading; }

    void SetState(size_t spot, LoadStates state) {
        const LoadStates old = states_[spot];
        states_[spot] = state;
        if (IsPending(old)) --pending_;
        if (IsPending(state)) ++pending_;
        if (old == LoadStates::Failed) --failed_;
        if (state == LoadStates::Failed) ++failed_;
        statesChanged_ = true;
    }

    void SetProgress(size_t spot, float value) {
        const int64_t fixed = Fixed(value);
        progressSum_ += fixed - progress_[spot];
        progress_[spot] = fixed;
        progressChanged_ = true;
    }

    void OnFrame() {
        if (statesChanged_) {
            statesChanged_ = false;
            if (pending_ == 0) {
                Finish();
                return;
            }
        }
        if (progressChanged_) {
            progressChanged_ = false;
            if (sampledProgress_ && *sampledProgress_ == progressSum_) return;
            sampledProgress_ = progressSum_;
            const double sum = static_cast<double>(progressSum_) / kProgressUnit;
            model_.LoadProgress().SetValue(static_cast<float>(sum / static_cast<double>(states_.size())));
        }
    }

    void Finish() {
        SpaceModel& model = model_;
        const bool failed = failed_ > 0;
        auto errors = std::make_shared<const std::vector<std::exception_ptr>>(std::move(errors_));
        // Ends the load and destroys this watch: only locals are used from here on.
        loadDisposables_.Clear();
        if (failed) {
            model.LoadErrors().SetValue(std::move(errors));
            model.LoadState().SetValue(LoadStates::Failed);
        } else {
            // The progress may not have been sampled with the last spot values; a loaded space is
            // complete.
            model.LoadProgress().SetValue(1.0f);
            model.LoadState().SetValue(LoadStates::Loaded);
        }
    }

    SpaceModel& model_;
    CompositeDisposable& loadDisposables_;
    std::vector<DisposablePtr> subscriptions_;
    std::vector<LoadStates> states_;  // the latest state of each spot of the snapshot
    std::vector<int64_t> progress_;   // the latest progress of each spot, in fixed point
    size_t pending_ = 0;              // spots None or Loading
    size_t failed_ = 0;
    int64_t progressSum_ = 0;
    std::optional<int64_t> sampledProgress_;  // the sum last written to the model
    bool statesChanged_ = false;
    bool progressChanged_ = false;
    std::vector<std::exception_ptr> errors_;  // in the order they arrived
};

}  // namespace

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

    for (const auto& spot : spots) spot->Load().Execute();

    auto watch = std::make_shared<LoadWatch>(*model_, loadDisposables_, spots.size());
    loadDisposables_.Add(watch);
    watch->Start(spots);
}

}  // namespace korvan
