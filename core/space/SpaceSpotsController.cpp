/*
 * Keeps the model's spot list in step with the space data and carries the space's wishes to the
 * spots. The constructor wires everything: a data change rebuilds the list through CreateSpots,
 * while reset, pause, preview and the queries walk the list as it stands. Two collections belong
 * together here: the model's Spots, which others can observe, and spotDisposables_, which decides
 * when the spot models are disposed. Both are emptied at the start of a rebuild.
 */
#include "core/space/SpaceSpotsController.h"

#include <unordered_map>

#include "core/spots/SpotCapabilities.h"
#include "platform/engine/Log.h"
#include "platform/rx/FrameOperators.h"

namespace korvan {

namespace {
// Skipped spots named one by one in the log; the rest are counted in one line.
constexpr std::size_t kLoggedSkips = 10;
}  // namespace

namespace {

// The spot model as a disposable of the controller's composite: removing it disposes the model.
class SpotHolder final : public IDisposable {
public:
    explicit SpotHolder(std::shared_ptr<IDisposable> spot) : spot_(std::move(spot)) {}
    void Dispose() override {
        // Moving the pointer out first leaves spot_ null, so a second or nested Dispose does
        // nothing.
        if (auto spot = std::move(spot_)) spot->Dispose();
    }

private:
    std::shared_ptr<IDisposable> spot_;
};

}  // namespace

// A null container pointer becomes an empty Ref instead of being dereferenced.
SpaceSpotsController::SpaceSpotsController(std::shared_ptr<SpaceModel> model,
                                           std::shared_ptr<SpotModelFactory> spotFactory,
                                           std::shared_ptr<engine::Ref<engine::Transform>> spotsContainer)
    : model_(std::move(model)),
      spotFactory_(std::move(spotFactory)),
      spotsContainer_(spotsContainer ? *spotsContainer : engine::Ref<engine::Transform>()) {
    disposables_.Add(model_->Data().Subscribe([this](const std::shared_ptr<SpaceResponse>& data) { CreateSpots(data); }));
    disposables_.Add(model_->Reset().Subscribe([this] { ResetSpots(); }));
    disposables_.Add(model_->IsPaused().Subscribe([this](bool paused) { SetPaused(paused); }));
    // Spots created later follow the space's pause state within a frame.
    disposables_.Add(model_->Spots().ObserveCountChanged(true).SampleFrame().Subscribe(
        [this](int) { SetPaused(model_->IsPaused().Value()); }));
    disposables_.Add(model_->GetAudioSpots().Subscribe(
        [this](const std::shared_ptr<SpotModelList>& into) { QueryAudio(into, false); }));
    disposables_.Add(model_->GetActiveAudioSpots().Subscribe(
        [this](const std::shared_ptr<SpotModelList>& into) { QueryAudio(into, true); }));
    disposables_.Add(model_->GetPausableSpots().Subscribe(
        [this](const std::shared_ptr<SpotModelList>& into) { QueryPausable(into, false); }));
    disposables_.Add(model_->GetActivePausableSpots().Subscribe(
        [this](const std::shared_ptr<SpotModelList>& into) { QueryPausable(into, true); }));
    // Gives a newly added spot the current preview flag; the IsPreview subscription below covers
    // the spots already in the list.
    disposables_.Add(model_->Spots().ObserveAdd().Subscribe(
        [this](const rx::CollectionAddEvent<std::shared_ptr<ISpotModel>>& added) {
            added.Value->IsPreview().SetValue(model_->IsPreview().Value());
        }));
    disposables_.Add(model_->IsPreview().Subscribe([this](bool preview) {
        for (const auto& spot : model_->Spots()) spot->IsPreview().SetValue(preview);
    }));
}

SpaceSpotsController::~SpaceSpotsController() = default;

void SpaceSpotsController::Dispose() {
    // The subscriptions end first, so nothing that happens while the spots are disposed can call
    // back into this controller.
    disposables_.Dispose();
    spotDisposables_.Dispose();
}

// Rebuilds from nothing, without comparing old and new records. Null data or an empty spot list
// therefore just empties the space.
void SpaceSpotsController::CreateSpots(const std::shared_ptr<SpaceResponse>& data) {
    // Every spot in Spots came from the previous data; clearing their holders disposes them.
    spotDisposables_.Clear();
    model_->Spots().Clear();
    // Reset here because the end of the method publishes a list only when something was skipped;
    // otherwise the list of the previous data would remain.
    model_->SkippedSpots().SetValue(nullptr);
    if (!data || data->Spots.empty()) return;

    std::vector<SkippedSpot> skipped;
    for (const auto& record : data->Spots) {
        std::shared_ptr<ISpotModel> spot;
        // The try block sits inside the loop, so a failing record costs only its own spot.
        try {
            spot = spotFactory_->Create(record);
            // Turns a null result into an exception, so that it is logged and listed like any
            // other failure.
            if (!spot) throw std::runtime_error("the spot factory made no spot");
            if (auto object = spot->SceneObject())
                object->GetTransform().SetParent(spotsContainer_, false);
            // Set before the spot joins the list, so observers of the addition already see its
            // starting state.
            spot->IsActiveSelf().SetValue(record->ShowOnStart);
            model_->Spots().Add(spot);
            if (auto disposable = std::dynamic_pointer_cast<IDisposable>(spot))
                spotDisposables_.Add(std::make_shared<SpotHolder>(disposable));
        } catch (...) {
            // A spot made but not placed would stay in the scene without an owner.
            if (spot && !model_->Spots().Contains(spot)) {
                if (auto disposable = std::dynamic_pointer_cast<IDisposable>(spot)) disposable->Dispose();
            }
            // Built inside the handler, because std::current_exception returns null outside it. A
            // null record gets a default Guid and an empty name.
            SkippedSpot skip{record ? record->Uuid : Guid(), record ? record->Name : std::string(),
                             Log::Describe(std::current_exception())};
            // A hostile record can skip every spot: the model lists them all, the log the first few.
            if (skipped.size() < kLoggedSkips) {
                Log::Error("The spot {} ({}) was skipped: {}", record ? skip.Uuid.ToString() : "none", skip.Name,
                           skip.Reason);
            }
            // Added after the log check, which thus sees sizes 0 to 9 for the ten skips that are
            // named.
            skipped.push_back(std::move(skip));
        }
    }
    // With 13 skips, ten have been named above and this line reports 3 more.
    if (skipped.size() > kLoggedSkips) {
        Log::Error("{} more spots were skipped; the space model lists them all", skipped.size() - kLoggedSkips);
    }
    if (!skipped.empty())
        model_->SkippedSpots().SetValue(std::make_shared<const std::vector<SkippedSpot>>(std::move(skipped)));
}

// Returns the spots to their starting state without recreating them, so the models and their
// objects stay the same.
void SpaceSpotsController::ResetSpots() {
    const auto data = model_->Data().Value();
    if (!data) return;
    // The first record of each uuid, found once, so a reset costs the same per spot in any space.
    std::unordered_map<Guid, std::shared_ptr<SpotResponse>> records;
    records.reserve(data->Spots.size());
    for (const auto& candidate : data->Spots) {
        // emplace leaves an existing key alone, which is what makes the first record of a repeated
        // uuid win.
        if (candidate) records.emplace(candidate->Uuid, candidate);
    }
    for (const auto& spot : model_->Spots()) {
        const auto found = records.find(spot->Uuid());
        const std::shared_ptr<SpotResponse> record = found == records.end() ? nullptr : found->second;
        // Switched off before the reset, so a visible spot resets while inactive and is switched
        // on again only if its record says so. A spot without a record stays off.
        spot->IsActiveSelf().SetValue(false);
        if (auto resettable = std::dynamic_pointer_cast<IResettableSpotModel>(spot)) resettable->Reset().Execute();
        spot->IsActiveSelf().SetValue(record ? record->ShowOnStart : false);
        spot->IsActiveSelfOverruled().SetValue(std::nullopt);
    }
}

// Also runs after the spot count changes, with the flag unchanged, so a spot can be told to pause
// when it is already paused.
void SpaceSpotsController::SetPaused(bool paused) {
    if (!model_->Data().Value()) return;
    for (const auto& spot : model_->Spots()) {
        if (auto pausable = std::dynamic_pointer_cast<IPausableSpotModel>(spot))
            paused ? pausable->Pause().Execute() : pausable->Resume().Execute();
    }
}

// Appends to the caller's list without clearing it; with no data loaded the list is left as it
// was.
void SpaceSpotsController::QueryAudio(const std::shared_ptr<SpotModelList>& into, bool activeOnly) const {
    if (!into || !model_->Data().Value()) return;
    for (const auto& spot : model_->Spots()) {
        auto media = std::dynamic_pointer_cast<IMediaBasedSpotModel>(spot);
        if (!media || !media->HasAudio().Value()) continue;
        if (activeOnly && !spot->IsActive().Value()) continue;
        into->push_back(spot);
    }
}

void SpaceSpotsController::QueryPausable(const std::shared_ptr<SpotModelList>& into, bool activeOnly) const {
    if (!into || !model_->Data().Value()) return;
    for (const auto& spot : model_->Spots()) {
        auto pausable = std::dynamic_pointer_cast<IPausableSpotModel>(spot);
        if (!pausable) continue;
        // A spot counts as pausable when either command can run, so one that is already paused
        // still qualifies through Resume. It is left out only when both are refused.
        if (!pausable->Pause().CanExecute().Value() && !pausable->Resume().CanExecute().Value()) continue;
        if (activeOnly && !spot->IsActive().Value()) continue;
        into->push_back(spot);
    }
}

}  // namespace korvan
