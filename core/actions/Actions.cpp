/*
 * Turns action records into runnable actions and carries them out. CustomActionFactory::Create
 * matches a record's exact class and passes it to that class's factory, which builds the action
 * from the record and its injected collaborators. Execute then either calls a host handler or
 * changes spots of the space, which are looked up by uuid at that moment. The isolate and
 * unisolate actions work through IsolateSpotController, which remembers the isolated spot so that
 * the isolation can be lifted later.
 */
#include "core/actions/Actions.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <typeinfo>

#include "core/actions/IsolateSpotController.h"
#include "core/space/SpaceModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"

namespace korvan {

namespace {

// Linear search that skips null entries and returns the first match. Null means no such spot, so
// callers test the result.
std::shared_ptr<ISpotModel> FindSpot(const SpaceModel& space, const Guid& uuid) {
    for (const auto& spot : space.Spots()) {
        if (spot && spot->Uuid() == uuid) return spot;
    }
    return nullptr;
}

// Each id is looked up when the action runs, so a spot removed since the record was read is simply
// passed over.
void SetSpotsActive(const SpaceModel& space, const std::vector<Guid>& ids, bool active) {
    for (const auto& id : ids) {
        if (auto spot = FindSpot(space, id)) spot->SetActive().Execute(active);
    }
}

// Same walk as SetSpotsActive, but it writes the overrule property and does not run the SetActive
// command.
void SetSpotsOverruled(const SpaceModel& space, const std::vector<Guid>& ids, bool active) {
    for (const auto& id : ids) {
        if (auto spot = FindSpot(space, id)) spot->IsActiveSelfOverruled().SetValue(active);
    }
}

// Compares dynamic types for equality, so a record of a class derived from TRecord gives null,
// where a dynamic cast would accept it. That test makes the static cast valid, and the result
// shares ownership with the argument. The record must not be null, as it is dereferenced first.
template <typename TRecord>
std::shared_ptr<TRecord> ExactlyOf(const std::shared_ptr<ActionResponse>& record) {
    const ActionResponse& value = *record;
    if (typeid(value) != typeid(TRecord)) return nullptr;
    return std::static_pointer_cast<TRecord>(record);
}

}  // namespace

// Tests only the text before the first colon, ignoring case: "HTTPS:x" is cut at index 5, lowered
// to "https" and accepted, while "mailto:x" is refused. Text without a colon has no scheme and is
// refused too, as is a scheme with a leading space.
bool IsOpenableActionUrl(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "korvan";
}

// Copies the link out of the record, so later changes to the record do not reach this action. The
// record must not be null; CustomActionFactory::Create filters that case out.
OpenUrlAction::OpenUrlAction(const std::shared_ptr<OpenUrlActionResponse>& record,
                             std::shared_ptr<IOpenUrlActionHandlerManager> manager)
    : url_(record->Url()), manager_(std::move(manager)) {}

void OpenUrlAction::Execute(const std::shared_ptr<ISpotModel>&) {
    if (!IsOpenableActionUrl(url_)) {
        Log::Warning("Refused to open '{}': only http, https and korvan links are opened", url_);
        return;
    }
    manager_->Handler()->HandleOpenUrlAction(url_);
}

SpaceSwitchAction::SpaceSwitchAction(std::shared_ptr<SpaceSwitchActionResponse> record,
                                     std::shared_ptr<ISpaceSwitchManager> manager)
    : record_(std::move(record)), manager_(std::move(manager)) {}

// Without a registered handler the switch does nothing.
void SpaceSwitchAction::Execute(const std::shared_ptr<ISpotModel>&) {
    if (auto handler = manager_->Handler()) handler->HandleSwitchSpaceAction(record_->SpaceUuid);
}

ToggleSpotsAction::ToggleSpotsAction(std::shared_ptr<ToggleSpotsActionResponse> record,
                                     std::shared_ptr<SpaceModel> space)
    : record_(std::move(record)), space_(std::move(space)) {}

void ToggleSpotsAction::Execute(const std::shared_ptr<ISpotModel>&) {
    SetSpotsActive(*space_, record_->SpotsOff, false);
    SetSpotsActive(*space_, record_->SpotsOn, true);
}

ToggleSpotsOverruleAction::ToggleSpotsOverruleAction(std::shared_ptr<ToggleSpotsOverruleActionResponse> record,
                                                     std::shared_ptr<SpaceModel> space)
    : record_(std::move(record)), space_(std::move(space)) {}

void ToggleSpotsOverruleAction::Execute(const std::shared_ptr<ISpotModel>&) {
    SetSpotsOverruled(*space_, record_->SpotsOff, false);
    SetSpotsOverruled(*space_, record_->SpotsOn, true);
}

IsolateSpotAction::IsolateSpotAction(std::shared_ptr<IsolateSpotActionResponse> record,
                                     std::shared_ptr<IsolateSpotController> controller)
    : record_(std::move(record)), controller_(std::move(controller)) {}

void IsolateSpotAction::Execute(const std::shared_ptr<ISpotModel>&) { controller_->IsolateSpot(record_->Uuid); }

UnisolateSpotAction::UnisolateSpotAction(std::shared_ptr<UnisolateSpotActionResponse> record,
                                         std::shared_ptr<IsolateSpotController> controller)
    : record_(std::move(record)), controller_(std::move(controller)) {}

void UnisolateSpotAction::Execute(const std::shared_ptr<ISpotModel>&) { controller_->UnisolateSpot(record_->Uuid); }

QuestionAction::QuestionAction(std::shared_ptr<QuestionActionResponse> record,
                               std::shared_ptr<IQuestionActionHandlerManager> manager,
                               std::shared_ptr<SpaceModel> space)
    : record_(std::move(record)), manager_(std::move(manager)), space_(std::move(space)) {
    if (!record_->RandomizeAnswers()) return;
    auto& answers = record_->Answers();
    // Draws from a copy while the record's own list is refilled. With A, B, C and picks 1, 1, 0
    // the list becomes B, C, A; each answer is moved over exactly once, so none is lost or
    // doubled.
    auto remaining = answers;
    answers.clear();
    std::mt19937 random(std::random_device{}());
    while (!remaining.empty()) {
        // Both bounds are inclusive, hence size - 1. The loop condition keeps the size above zero,
        // so the subtraction cannot wrap round.
        std::uniform_int_distribution<std::size_t> pick(0, remaining.size() - 1);
        const auto index = pick(random);
        answers.push_back(remaining[index]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void QuestionAction::Execute(const std::shared_ptr<ISpotModel>& spot) {
    // The host may answer after the space is gone: the callback holds the space weakly.
    std::weak_ptr<SpaceModel> weakSpace = space_;
    // The callback owns the record through this copy and does not capture this, so it still works
    // if the action is destroyed before the answer arrives.
    auto record = record_;
    manager_->Handler()->HandleQuestionAction(
        spot, record_, [weakSpace, record](const QuestionActionResponse::Answer& answer) {
            if (auto space = weakSpace.lock()) {
                SetSpotsActive(*space, record->FinishedSpotsOff, false);
                SetSpotsActive(*space, record->FinishedSpotsOn, true);
            }
            // Outside the space check, so the answer is announced even when the space is gone and
            // no spots were changed.
            record->OnAnswered.Execute(answer);
        });
}

CustomActionFactory::CustomActionFactory(std::shared_ptr<OpenUrlAction::Factory> openUrl,
                                         std::shared_ptr<SpaceSwitchAction::Factory> spaceSwitch,
                                         std::shared_ptr<ToggleSpotsAction::Factory> toggle,
                                         std::shared_ptr<ToggleSpotsOverruleAction::Factory> toggleOverrule,
                                         std::shared_ptr<IsolateSpotAction::Factory> isolate,
                                         std::shared_ptr<UnisolateSpotAction::Factory> unisolate,
                                         std::shared_ptr<QuestionAction::Factory> question)
    : openUrl_(std::move(openUrl)),
      spaceSwitch_(std::move(spaceSwitch)),
      toggle_(std::move(toggle)),
      toggleOverrule_(std::move(toggleOverrule)),
      isolate_(std::move(isolate)),
      unisolate_(std::move(unisolate)),
      question_(std::move(question)) {}

// The matches are exact, so at most one branch applies and their order does not matter. A new
// record class needs a branch here, a constructor parameter, an entry in the Inject list and a
// binding in ActionsInstaller; without the branch its records end in the warning below.
std::shared_ptr<IAction> CustomActionFactory::Create(const std::shared_ptr<ActionResponse>& record) const {
    if (!record) return nullptr;
    if (auto r = ExactlyOf<OpenUrlActionResponse>(record)) return openUrl_->Create(r);
    if (auto r = ExactlyOf<SpaceSwitchActionResponse>(record)) return spaceSwitch_->Create(r);
    if (auto r = ExactlyOf<ToggleSpotsActionResponse>(record)) return toggle_->Create(r);
    if (auto r = ExactlyOf<ToggleSpotsOverruleActionResponse>(record)) return toggleOverrule_->Create(r);
    if (auto r = ExactlyOf<IsolateSpotActionResponse>(record)) return isolate_->Create(r);
    if (auto r = ExactlyOf<UnisolateSpotActionResponse>(record)) return unisolate_->Create(r);
    if (auto r = ExactlyOf<QuestionActionResponse>(record)) return question_->Create(r);
    const auto& value = *record;
    Log::Warning("Unknown {} type found: {}", "ActionResponse", TypeName(std::type_index(typeid(value))));
    return nullptr;
}

// Keeps the space weakly, so the controller does not prolong its life; both methods return early
// once it is gone.
IsolateSpotController::IsolateSpotController(std::shared_ptr<SpaceModel> space) : space_(space) {}

void IsolateSpotController::IsolateSpot(const Guid& uuid) {
    auto space = space_.lock();
    if (!space) return;
    auto spot = FindSpot(*space, uuid);
    if (!spot) return;
    // Stored before the mutes are written, so IsolatedSpot() already gives the new spot while they
    // change.
    isolated_ = spot;
    // Writes every spot's mute, the chosen one's included. That lets isolation move directly:
    // after A, isolating B unmutes B and mutes A.
    for (const auto& other : space->Spots()) {
        if (other) other->IsMuted().SetValue(other != spot);
    }
}

void IsolateSpotController::UnisolateSpot(const Guid& uuid) {
    auto space = space_.lock();
    auto isolated = isolated_.lock();
    // A stale request is ignored: after isolating A and then B, unisolating A leaves B isolated.
    if (!space || !isolated || isolated->Uuid() != uuid) return;
    isolated_.reset();
    // Clears the mute on all spots; earlier mute values are not remembered or restored.
    for (const auto& spot : space->Spots()) {
        if (spot) spot->IsMuted().SetValue(false);
    }
}

}  // namespace korvan
