/*
 * Gives scripts control over grabbing, clicking and snapping of spots. A SpotInteraction listens
 * to the space's input streams, filters them by its spot's uuid and passes matching events to the
 * script's handlers, attaching or detaching the spot on the way. Its SnappingFunc is created on
 * first use and then looks at the spot's position in each fixed update, while snaps between two
 * spots come in through InteractionModule::InvokeSnappingEvents. Snapping here only reports a
 * target and a position to the handler; this code does not move the spot. InteractionModule
 * creates the SpotInteractions and keeps the space module that searches across spots depend on, so
 * those find nothing before the first CreateSpotInteraction.
 */
#include "blocks/api/InteractionModule.h"

#include <cmath>

#include <fmt/format.h>

#include "blocks/api/PhysicsModule.h"
#include "blocks/api/ScriptArguments.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "core/input/ISpaceInputModel.h"
#include "core/space/SpaceModel.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/Transform.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::blocks {
namespace {

using ObjectPtr = std::shared_ptr<IBlocksAPIObject>;
using Handler = BlocksEngineAction<ObjectPtr>;

// A function becomes the calling engine's handler; null or nothing removes it.
void SetHandler(Handler& slot, const HostCall& call, const char* what) {
    // Null is checked before the function is read, because it is a valid way to clear the handler
    // and not a wrong argument.
    if (call.IsNullOrUndefined(0)) {
        slot.Unset();
        return;
    }
    // The check comes before the slot is touched, so a bad argument throws and leaves the previous
    // handler in place. The lambda takes its own copy of the callback and so does not depend on
    // the HostCall, which ends with this call.
    auto callback = call.Function(0);
    if (!callback) throw ScriptThrow(std::string(what) + " takes a function, or null.");
    slot.Set([callback](const ObjectPtr& parameters) { callback->CallWithObject(parameters); });
}

// A script object with read-only values, each read when asked.
class ValuesObject final : public IBlocksAPIObject {
public:
    ValuesObject(std::string name, std::vector<Property> properties)
        : name_(std::move(name)), properties_(std::move(properties)) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    // Hands out a copy of the list built at construction, so the set of properties is fixed. The
    // getters inside it run when a script reads them.
    std::vector<Property> Properties() override { return properties_; }
    std::string ToString() override { return name_; }

private:
    std::string name_;
    std::vector<Property> properties_;
};

using Property = IBlocksAPIObject::Property;

Property Constant(std::string name, ScriptValue value) {
    // The value is captured by copy, so a script that keeps the object and reads it later still
    // gets the value from the moment of creation. The empty last element is the setter's place,
    // which makes the property read-only.
    return {std::move(name), [value](HostCall& call) { call.Return(value); }, {}};
}
Property ObjectValue(std::string name, ObjectPtr object) {
    // The captured shared pointer keeps the object alive for as long as the property exists. It
    // may be null, as it is for a snap that has no target spot.
    return {std::move(name), [object](HostCall& call) { call.ReturnObject(object); }, {}};
}

// The parameters of an interaction event: spot and interactor, and where the spot was touched.
ObjectPtr EventParameters(const char* name, const std::shared_ptr<BlocksSpot>& spot,
                          const std::shared_ptr<ISpaceInteractor>& interactor, const Vector3* world,
                          const Vector3* local) {
    // A new Interactor wrapper is made for each event, around the input model's interactor.
    std::vector<IBlocksAPIObject::Property> properties{ObjectValue("spot", spot),
                                                       ObjectValue("interactor", std::make_shared<Interactor>(interactor))};
    // A null pointer leaves the property out altogether, which is how the end event goes without
    // points. ToScript is applied right here, so callers may pass addresses of local variables.
    if (world) properties.push_back(Constant("pointOfInteraction", ToScript(*world)));
    if (local) properties.push_back(Constant("localPointOfInteraction", ToScript(*local)));
    return std::make_shared<ValuesObject>(name, std::move(properties));
}

// Round half to even, as the grid does.
float RoundToMultiple(float value, float interval) {
    // An interval of zero means no rounding and also avoids the division by zero.
    if (interval == 0.0f) return value;
    // Ties follow the current rounding mode, by default to the even multiple. With interval 0.5,
    // the value 0.25 gives 0.5, rounds to 0 and yields 0, while 0.75 gives 1.5, rounds to 2 and
    // yields 1.0.
    return std::nearbyint(value / interval) * interval;
}

// An object without members or properties of its own, so that the name Interaction exists for
// scripts.
class InteractionAPI final : public IBlocksAPIObject {
public:
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    std::string ToString() override { return "Interaction"; }
};

class SnappingBehaviourObject final : public IBlocksAPIObject {
public:
    std::vector<std::pair<std::string, HostFunction>> Members() override { return {}; }
    // The value must match what SnappingFunc's setBehaviour accepts, which is 0.
    std::vector<Property> Properties() override { return {Constant("custom", 0)}; }
    std::string ToString() override { return "SnappingBehaviour"; }
};

std::optional<float> OptionalNumber(const HostCall& call, int index, const char* what) {
    // Null is kept apart from zero on purpose: for the grid, no value means that the axis is
    // ignored, while 0 means that it is followed without rounding.
    if (call.IsNullOrUndefined(index)) return std::nullopt;
    const double value = call.Number(index);
    if (!std::isfinite(value)) throw ScriptThrow(std::string(what) + " takes numbers or nulls.");
    return static_cast<float>(value);
}

float DistanceArgument(const HostCall& call, int index) {
    // Leaving the distance out selects the default, the same constant that the documentation text
    // prints. A value that is not finite throws, since comparisons with NaN would be false and the
    // snap would silently not happen.
    if (call.IsNullOrUndefined(index)) return SnappingFunc::defaultDistance;
    const double value = call.Number(index);
    if (!std::isfinite(value)) throw ScriptThrow("The snap distance takes a number of metres.");
    return static_cast<float>(value);
}

}  // namespace

// Interactor

engine::Ref<engine::Transform> Interactor::interactorTransform() const {
    // Without an interactor the result is a null reference, so callers have to be ready for one.
    return interactor_ ? interactor_->transform() : nullptr;
}

std::vector<IBlocksAPIObject::Property> Interactor::Properties() {
    // Passes a function and not the transform itself, so the transform is looked up again at each
    // call of that function and no reference to it is stored here.
    return PoseProperties([this] { return interactorTransform(); });
}

// SnappingFunc

SnappingFunc::SnappingFunc(InteractionModule& module, BlocksSpot& spot)
    : BlocksAPIBaseObject(module), spot_(&spot), onSnapping_(module.blocksController()),
      previousPosition_(spot.position()) {}

// The cast is valid because the constructor accepts nothing but an InteractionModule as the
// module.
InteractionModule& SnappingFunc::interaction() const { return static_cast<InteractionModule&>(module()); }

// Clearing wasSnappingOnPosition_ arms the position snap again. A spot that rests within range of
// the position reported last would otherwise count as already snapped and give no event after
// snapping is switched on.
void SnappingFunc::SetEnabled(bool enabled) {
    isEnabled_ = enabled;
    wasSnappingOnPosition_ = false;
}

// Replaces the earlier positions and their shared distance. The flag is cleared so that the new
// setting can report a snap even if the spot already sits at the target. An empty list acts like
// no list, since ProcessSnappingUpdate tests for both.
void SnappingFunc::SetPositions(std::vector<Vector3> positions, float distance) {
    snapPositions_ = std::move(positions);
    snapPositionsDistance_ = distance;
    wasSnappingOnPosition_ = false;
}

void SnappingFunc::SetSpots(const std::vector<std::shared_ptr<BlocksSpot>>& targets) {
    // The new list replaces the old one and does not extend it, so passing an empty list or a
    // single null removes the targets.
    snapTargets_.clear();
    for (const auto& target : targets) {
        // Nulls are skipped, and so is the spot itself, which cannot be its own target.
        if (!target || target.get() == spot_) continue;
        // Collisions are switched off on the target, not on the spot that owns this object. The
        // cast gives null when the target has no SpotPhysics, and the flags are tested first so
        // that SetCollisions is called just when there is something to change.
        if (auto* physics = dynamic_cast<SpotPhysics*>(target->physics().get());
            physics && physics->enabled() && physics->collisions())
            physics->SetCollisions(false);
        // Keeps the list free of duplicates: setSpots([B, B, A]) called on A stores B once. The
        // entries are weak, so being a target does not keep a spot alive.
        if (!HasTarget(*target)) snapTargets_.push_back(target);
    }
}

void SnappingFunc::RemoveSpot(const BlocksSpot& target) {
    // Uses the pass over the list to drop entries whose spot no longer exists as well as the one
    // asked for.
    std::erase_if(snapTargets_, [&target](const std::weak_ptr<BlocksSpot>& weak) {
        auto spot = weak.lock();
        return !spot || spot.get() == &target;
    });
}

bool SnappingFunc::HasTarget(const BlocksSpot& target) const {
    // An expired entry locks to null, which cannot equal the address of a real spot, so dead
    // targets need no separate test here.
    for (const auto& weak : snapTargets_)
        if (weak.lock().get() == &target) return true;
    return false;
}

// One number is enough to turn the grid on: (null, 0.5, null) snaps y and ignores x and z. Three
// nulls remove the grid, which stops the second half of ProcessSnappingUpdate.
void SnappingFunc::SetGridSize(std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    if (!x && !y && !z)
        gridSize_.reset();
    else
        gridSize_ = SizeType{x, y, z};
}

// Answers the reverse question of snapTargets_: which spots have this one as a target. No back
// references are stored, so the whole space is searched on each call, and the answer cannot go out
// of step with the lists.
std::optional<std::vector<std::shared_ptr<BlocksSpot>>> SnappingFunc::TargetOf() const {
    std::vector<std::shared_ptr<BlocksSpot>> spots;
    if (auto* space = interaction().spaceModule())
        for (const auto& spot : space->spots()) {
            // Looks only at a snapping object that already exists. Going through snapping()
            // instead would create one, with its frame subscription, for each spot that is merely
            // searched.
            auto* interaction = dynamic_cast<SpotInteraction*>(spot->interaction().get());
            auto* snapping = interaction ? interaction->snappingIfAny() : nullptr;
            if (snapping && snapping->HasTarget(*spot_)) spots.push_back(spot);
        }
    // No result is reported as nullopt and not as an empty list; the targetOf property turns that
    // into null for the script.
    if (spots.empty()) return std::nullopt;
    return spots;
}

// Switching isEnabled_ off is what silences the frame callback, which tests it before each update.
// The object and its subscription stay, so a script can set up snapping again on the same object.
void SnappingFunc::Reset() {
    isEnabled_ = false;
    wasSnappingOnPosition_ = false;
    gridSize_.reset();
    snapPositions_.reset();
    snapTargets_.clear();
}

// Shared by the three kinds of snap. Position and grid snaps pass a null target, spot snaps pass
// the touched spot.
void SnappingFunc::InvokeSnapping(BlocksSpot* target, const Vector3& position) {
    // shared_from_this gives the parameters object ownership of the target, so it stays valid if
    // the script keeps the parameters. It requires that the spot is already held by a shared
    // pointer.
    std::shared_ptr<BlocksSpot> targetObject = target ? target->shared_from_this() : nullptr;
    auto parameters = std::make_shared<ValuesObject>(
        "SpotInteractionSnappingParameters",
        std::vector<Property>{ObjectValue("targetSpot", targetObject), Constant("targetPosition", ToScript(position))});
    onSnapping_.Invoke(parameters);
}

// Runs once per fixed update while snapping is enabled. Fixed positions take precedence: when one
// is reported the method returns, so the grid cannot report a second position in the same update.
void SnappingFunc::ProcessSnappingUpdate() {
    const Vector3 position = spot_->position();
    // Finds the nearest position by a linear search that starts with the first as the best. With
    // positions (0,0,0) and (1,0,0) and the spot at (0.9,0,0), the distances are 0.9 and 0.1, so
    // index 1 wins. On a tie the earlier entry stays, as the comparison is strict.
    if (snapPositions_ && !snapPositions_->empty()) {
        size_t closest = 0;
        float best = glm::distance(position, (*snapPositions_)[0]);
        for (size_t i = 1; i < snapPositions_->size(); ++i) {
            const float distance = glm::distance(position, (*snapPositions_)[i]);
            if (distance < best) {
                best = distance;
                closest = i;
            }
        }
        const Vector3 target = (*snapPositions_)[closest];
        // The range is exclusive: a spot at exactly the snap distance is still outside. In the
        // example above, a distance setting of 0.2 lets the best value 0.1 through.
        if (best < snapPositionsDistance_) {
            const Vector3 delta = target - previousPosition_;
            // Compares squared lengths, which saves a square root: 1e-10 corresponds to a distance
            // of 1e-5. This tolerance tells a new target from the one reported last.
            const bool same = glm::dot(delta, delta) < 1e-10f;
            // The event marks arrival and does not repeat while the spot stays. It fires when the
            // nearest target changed, or when the spot had left the range and come back, which the
            // flag records.
            if (!same || !wasSnappingOnPosition_) {
                // The state is stored before the handler is invoked. A handler may call setEnabled
                // or setPositions, which clear the flag, and storing it afterwards would undo
                // that.
                previousPosition_ = target;
                wasSnappingOnPosition_ = true;
                InvokeSnapping(nullptr, target);
                return;
            }
        } else {
            // Leaving the range arms the snap again, so returning to the same position counts as a
            // new arrival.
            wasSnappingOnPosition_ = false;
        }
    } else {
        wasSnappingOnPosition_ = false;
    }
    // Reached when the position step has not reported anything in this update.
    if (!gridSize_) return;
    // Starts from the real position, so an axis without an interval passes the spot's own
    // coordinate on to the handler.
    Vector3 grid = position;
    bool differs = false;
    const auto axis = [&](const std::optional<float>& interval, float& coordinate, float previous) {
        // An ignored axis returns before the comparison, so movement along it alone does not cause
        // an event.
        if (!interval) return;
        coordinate = RoundToMultiple(coordinate, *interval);
        // An exact comparison works for rounded axes, because the same multiple is computed the
        // same way each time. With interval 0.5 and 1.0 reported last, x = 1.3 gives 2.6, rounds
        // to 3 and yields 1.5, which differs and fires. Then x = 1.4 gives 2.8, also yields 1.5,
        // and stays quiet. With interval 0 the raw coordinate is compared, so a movement on that
        // axis counts as a change.
        if (coordinate != previous) differs = true;
    };
    axis(gridSize_->x, grid.x, previousPosition_.x);
    axis(gridSize_->y, grid.y, previousPosition_.y);
    axis(gridSize_->z, grid.z, previousPosition_.z);
    // One changed axis is enough to report the whole point. As previousPosition_ begins as the
    // spot's position at construction, a spot that already lies on the grid gives no event at
    // first.
    if (!differs) return;
    previousPosition_ = grid;
    InvokeSnapping(nullptr, grid);
}

std::vector<std::pair<std::string, HostFunction>> SnappingFunc::Members() {
    // Wraps an action so that the script gets the object itself back and can go on chaining. If
    // the action throws, ReturnThis is not reached.
    const auto chained = [](std::function<void(HostCall&)> action) -> HostFunction {
        return [action = std::move(action)](HostCall& call) {
            action(call);
            call.ReturnThis();
        };
    };
    const auto spotArgument = [](const HostCall& call, int index, const char* what) {
        // Tells two kinds of null apart: a missing or null argument is passed on as a null spot,
        // while an object of another type throws.
        auto spot = std::dynamic_pointer_cast<BlocksSpot>(call.Object(index));
        if (!spot && !call.IsNullOrUndefined(index)) throw ScriptThrow(std::string(what) + " takes a spot.");
        return spot;
    };
    return {
        {"setEnabled", chained([this](HostCall& call) { SetEnabled(BoolArgument(call, 0)); })},
        {"onSnapping", chained([this](HostCall& call) { SetHandler(onSnapping_, call, "onSnapping"); })},
        {"setPosition", chained([this](HostCall& call) {
             const auto position = ReadVector3(call.Value(0));
             // Thrown before SetPositions is called, so the positions set earlier survive a bad
             // argument. The same holds for setPositions below.
             if (!position) throw ScriptThrow("setPosition takes a vector (x, y, z).");
             SetPositions({*position}, DistanceArgument(call, 1));
         })},
        {"setPositions", chained([this](HostCall& call) {
             const ScriptValue list = call.Value(0);
             if (!list.is_array()) throw ScriptThrow("setPositions takes an array of vectors (x, y, z).");
             // The array is read completely into a local list first. If the third of five items is
             // not a vector, the call throws and none of the five takes effect.
             std::vector<Vector3> positions;
             for (const auto& item : list) {
                 const auto position = ReadVector3(item);
                 if (!position) throw ScriptThrow("setPositions takes an array of vectors (x, y, z).");
                 positions.push_back(*position);
             }
             SetPositions(std::move(positions), DistanceArgument(call, 1));
         })},
        {"setSpot", chained([this, spotArgument](HostCall& call) { SetSpots({spotArgument(call, 0, "setSpot")}); })},
        {"setSpots", chained([this](HostCall& call) {
             // Checks just that the argument is an array of objects. An element that is not a spot
             // becomes null in the cast and is then skipped by SetSpots, whereas setSpot with a
             // wrong object throws.
             const auto objects = call.Objects(0);
             if (!objects) throw ScriptThrow("setSpots takes an array of spots.");
             std::vector<std::shared_ptr<BlocksSpot>> targets;
             for (const auto& object : *objects) targets.push_back(std::dynamic_pointer_cast<BlocksSpot>(object));
             SetSpots(targets);
         })},
        {"removeSpot", chained([this, spotArgument](HostCall& call) {
             // A null spot is accepted and does nothing, and the call still returns the object for
             // chaining.
             if (auto spot = spotArgument(call, 0, "removeSpot")) RemoveSpot(*spot);
         })},
        {"setGridSize", chained([this](HostCall& call) {
             SetGridSize(OptionalNumber(call, 0, "setGridSize"), OptionalNumber(call, 1, "setGridSize"),
                         OptionalNumber(call, 2, "setGridSize"));
         })},
        {"setBehaviour", [this](HostCall& call) {
             // A missing value counts as 0, the custom behaviour. Another number returns null
             // instead of the object and leaves the stored behaviour unchanged, so a chain ends
             // there.
             const double value = call.IsNullOrUndefined(0) ? 0.0 : call.Number(0);
             if (value != 0.0) {
                 call.Return(nullptr);
                 return;
             }
             snappingBehaviour_ = 0;
             call.ReturnThis();
         }},
        {"reset", [this](HostCall&) { Reset(); }},
    };
}

std::vector<IBlocksAPIObject::Property> SnappingFunc::Properties() {
    // The setter goes through SetEnabled and not to the field, so assigning the property arms the
    // position snap just as setEnabled does.
    return {{"enabled", [this](HostCall& call) { call.Return(isEnabled_); },
             [this](HostCall& call) { SetEnabled(BoolArgument(call, 0)); }},
            {"targetOf", [this](HostCall& call) {
                 const auto spots = TargetOf();
                 if (!spots) {
                     call.Return(nullptr);
                     return;
                 }
                 // Builds a new vector because ReturnObjects takes the general object type, and a
                 // vector of spot pointers does not convert to it by itself.
                 call.ReturnObjects(std::vector<ObjectPtr>(spots->begin(), spots->end()));
             }, {}},
            {"snapTargets", [this](HostCall& call) {
                 std::vector<ObjectPtr> spots;
                 // Targets that no longer exist are left out, so the script's list can be shorter
                 // than the stored one.
                 for (const auto& weak : snapTargets_)
                     if (auto spot = weak.lock()) spots.push_back(spot);
                 call.ReturnObjects(spots);
             }, {}}};
}

// SpotInteraction

SpotInteraction::SpotInteraction(InteractionModule& module, BlocksSpot& spot, ISpotModel& spotModel)
    : BlocksAPIBaseObject(module), spot_(&spot), spotModel_(&spotModel),
      onStartEvent_(std::make_unique<Handler>(module.blocksController())),
      onEndEvent_(std::make_unique<Handler>(module.blocksController())),
      onClickEvent_(std::make_unique<Handler>(module.blocksController())) {
    // Without an input model nothing is subscribed: handlers can still be set, but no input event
    // will reach them.
    if (auto* input = module.spaceInputModel()) Subscribe(*input);
}

// The input streams carry events for the whole space and each SpotInteraction subscribes to the
// same ones, so this test keeps a spot from reacting to events of others.
bool SpotInteraction::Matches(const Guid& uuid) const { return spotModel_->Uuid() == uuid; }

void SpotInteraction::Subscribe(ISpaceInputModel& input) {
    auto& disposables = module().disposables();
    auto* interaction = static_cast<InteractionModule*>(&module());
    // Local means relative to the root object of the space, not to the touched spot. The space is
    // looked up at each event and not stored, and without a space or a root the world point is
    // returned unchanged.
    const auto localOf = [interaction](const Vector3& world) {
        SpaceModel* space = interaction->blocksController().spaceModel();
        auto root = space ? space->SceneObject() : nullptr;
        return root ? root->GetTransform().InverseTransformPoint(world) : world;
    };
    disposables.Add(input.IsSpotSelectable().Subscribe([this](const std::shared_ptr<IsSpotSelectableQueryArgs>& query) {
        if (!query || !Matches(query->SpotUuid) || !enabled_) return;
        // The spot offers itself for selection only if selecting it has an effect: a start or end
        // handler is set, or the spot is to follow the interactor. Otherwise the query is left
        // unmarked by this spot.
        if (onStartEvent_->IsSet() || onEndEvent_->IsSet() || attachToInteractor_) query->MarkAsSelectable();
    }));
    disposables.Add(input.SelectEntered().Subscribe([this, localOf](const std::shared_ptr<SelectEnteredEventArgs>& event) {
        if (!event || !enabled_ || !Matches(event->SpotUuid)) return;
        // Set even if no start handler exists, because the exit callback relies on it to recognise
        // a selection that began here.
        isSelected_ = true;
        const Vector3 local = localOf(event->WorldPosition);
        auto parameters = EventParameters("SelectEventParameters", spot_->shared_from_this(), event->Interactor,
                                          &event->WorldPosition, &local);
        // The start handler is invoked before attachToInteractor_ is read, so a handler that has
        // called setAttachToInteractor(true) by then affects this very grab.
        if (onStartEvent_->IsSet()) onStartEvent_->Invoke(parameters);
        selector_ = event->Interactor;
        if (attachToInteractor_ && selector_)
            spot_->AttachToInteractor(selector_->transform(), static_cast<AttachType>(attachType_));
    }));
    disposables.Add(input.SelectExited().Subscribe([this](const std::shared_ptr<SelectExitedEventArgs>& event) {
        // Does not test enabled_, so a spot that is disabled while held is still released and its
        // end handler runs. The selection is recognised by its interactor: the exit of another one
        // is ignored.
        if (!event || !isSelected_ || event->Interactor != selector_) return;
        isSelected_ = false;
        // Moves the interactor into a local variable, so the members are already clear when Detach
        // and the end handler run, while the interactor stays alive for both.
        auto selector = std::move(selector_);
        selector_.reset();
        auto transform = selector ? selector->transform() : nullptr;
        // Detaches just if the spot still hangs on this interactor. A script may have detached it
        // or attached it elsewhere during the hold, and that must not be undone. The two flags
        // decide which parts of the motion the spot keeps.
        if (attachToInteractor_ && transform && spot_->IsAttachedToInteractor(transform.Get()))
            spot_->Detach(keepVelocity_, keepAngularVelocity_);
        if (onEndEvent_->IsSet())
            onEndEvent_->Invoke(
                EventParameters("SelectEndEventParameters", spot_->shared_from_this(), selector, nullptr, nullptr));
    }));
    disposables.Add(input.Clicked().Subscribe([this, localOf](const std::shared_ptr<ClickedEventArgs>& event) {
        // Clicks do not depend on a selection and leave isSelected_ and selector_ alone. The
        // handler is tested first, so no parameters are built for nothing.
        if (!event || !enabled_ || !Matches(event->SpotUuid) || !onClickEvent_->IsSet()) return;
        const Vector3 local = localOf(event->WorldPosition);
        onClickEvent_->Invoke(EventParameters("ClickEventParameters", spot_->shared_from_this(), event->Interactor,
                                              &event->WorldPosition, &local));
    }));
    disposables.Add(input.IsSpotClickable().Subscribe([this](const std::shared_ptr<IsSpotClickableQueryArgs>& query) {
        // A click handler is the one thing that makes a spot clickable; the settings for attaching
        // play no part.
        if (query && Matches(query->SpotUuid) && enabled_ && onClickEvent_->IsSet()) query->MarkAsClickable();
    }));
}

void SpotInteraction::SetAttachToInteractor(bool attach) {
    // The old setting is tested, before it is overwritten. A spot held by an interactor is thus
    // released on a call with true as well, and it attaches again at the next selection, the one
    // place where this class attaches it.
    if (attachToInteractor_ && spot_->attachedToType() == AttachedToType::Interactor) spot_->Detach();
    attachToInteractor_ = attach;
}

void SpotInteraction::SetAttachType(int attachType) {
    // The attach type is handed over at the moment of attaching, so a change cannot reach a spot
    // that is already held. It is released first, and the new type counts from the next grab.
    if (spot_->attachedToType() == AttachedToType::Interactor) spot_->Detach();
    attachType_ = attachType;
}

// Creates the snapping object on first use, so spots that do not snap cost no work per frame.
SnappingFunc& SpotInteraction::snapping() {
    if (!activeSnapping_) {
        activeSnapping_ = MakeFor<SnappingFunc>(static_cast<InteractionModule&>(module()), *spot_);
        SnappingFunc* raw = activeSnapping_.get();
        // Subscribed inside the creation branch and therefore once per SpotInteraction. Since
        // Reset keeps the object, later calls do not add a second callback, which would process
        // the same update twice.
        module().disposables().Add(rx::MainThread().OnFrame(rx::FramePhase::FixedUpdate, [raw] {
            if (raw->enabled()) raw->ProcessSnappingUpdate();
        }));
    }
    return *activeSnapping_;
}

// Puts empty handlers in place of the old ones. The input callbacks reach them through the members
// at each event, so they need no new subscription. The settings for attaching and for keeping
// velocity are left as they are, as is a running selection.
void SpotInteraction::Reset() {
    if (activeSnapping_) activeSnapping_->Reset();
    auto& controller = module().blocksController();
    onStartEvent_ = std::make_unique<Handler>(controller);
    onEndEvent_ = std::make_unique<Handler>(controller);
    onClickEvent_ = std::make_unique<Handler>(controller);
    enabled_ = true;
}

void SpotInteraction::Dispose() {
    // Turns snapping off, so the frame callback no longer processes this spot.
    if (activeSnapping_) activeSnapping_->Reset();
}

std::vector<std::pair<std::string, HostFunction>> SpotInteraction::Members() {
    const auto chained = [](std::function<void(HostCall&)> action) -> HostFunction {
        return [action = std::move(action)](HostCall& call) {
            action(call);
            call.ReturnThis();
        };
    };
    return {
        {"setEnabled", chained([this](HostCall& call) { enabled_ = BoolArgument(call, 0); })},
        {"setKeepVelocity", chained([this](HostCall& call) { keepVelocity_ = BoolArgument(call, 0); })},
        {"setKeepAngularVelocity", chained([this](HostCall& call) { keepAngularVelocity_ = BoolArgument(call, 0); })},
        {"setAttachToInteractor", chained([this](HostCall& call) { SetAttachToInteractor(BoolArgument(call, 0)); })},
        {"setAttachType", chained([this](HostCall& call) {
             // A missing argument stands for type 0. The finite check has to come before the
             // conversion to int, which is undefined for NaN and infinity; fractions are cut off,
             // so 1.9 becomes 1.
             const double value = call.IsNullOrUndefined(0) ? 0.0 : call.Number(0);
             if (!std::isfinite(value)) throw ScriptThrow("setAttachType takes an AttachType.");
             SetAttachType(static_cast<int>(value));
         })},
        {"onClick", chained([this](HostCall& call) { SetHandler(*onClickEvent_, call, "onClick"); })},
        {"onStart", chained([this](HostCall& call) { SetHandler(*onStartEvent_, call, "onStart"); })},
        {"onEnd", chained([this](HostCall& call) { SetHandler(*onEndEvent_, call, "onEnd"); })},
        {"reset", [this](HostCall&) { Reset(); }},
    };
}

std::vector<IBlocksAPIObject::Property> SpotInteraction::Properties() {
    const auto flag = [](const char* name, bool& value) {
        // The lambdas hold a pointer to the member and not a copy of its value, so the property
        // and the matching set method work on the same flag. The pointer is valid as long as this
        // object is.
        bool* field = &value;
        return Property{name, [field](HostCall& call) { call.Return(*field); },
                        [field](HostCall& call) { *field = BoolArgument(call, 0); }};
    };
    return {flag("enabled", enabled_),
            flag("keepVelocity", keepVelocity_),
            flag("keepAngularVelocity", keepAngularVelocity_),
            {"snapping", [this](HostCall& call) {
                 // Called for its effect of creating the object. It returns a plain reference,
                 // while the script needs the shared pointer, which is taken from the member.
                 // Reading the property is thus enough to create the snapping object.
                 snapping();
                 call.ReturnObject(activeSnapping_);
             }, {}},
            {"HasSnapping", [this](HostCall& call) { call.Return(HasSnapping()); }, {}}};
}

// InteractionModule

InteractionModule::InteractionModule(IBlocksController& controller)
    : BlocksAPIBaseModule(controller), spaceInputModel_(controller.spaceInputModel()),
      interactionAPIInstance_(std::make_shared<InteractionAPI>()) {}

std::vector<Mapping> InteractionModule::Register() {
    // Interaction is the instance kept by the module, so repeated registration hands out the same
    // object, while SnappingBehaviour is made anew each time and carries no state.
    return {ClassMap{"Interaction", interactionAPIInstance_},
            ClassMap{"SnappingBehaviour", std::make_shared<SnappingBehaviourObject>()}};
}

std::shared_ptr<SpotInteraction> InteractionModule::CreateSpotInteraction(SpaceModule& space, BlocksSpot& spot,
                                                                          ISpotModel& spotModel) {
    // Remembers the space module, through which TargetOf, IsSnappingTarget and
    // RemoveSnappingTarget reach the spots. It is a plain pointer without ownership, and a later
    // call with another module replaces it.
    spaceModule_ = &space;
    return BlocksAPIBaseObject::MakeFor<SpotInteraction>(*this, spot, spotModel);
}

// Handles one direction: the event goes to `spot` if it has `target` in its list. The spot must
// have a snapping object that is enabled. The reported position is that of the target spot, and
// the position and grid settings play no part.
void InteractionModule::InvokeSnappingEvent(BlocksSpot& spot, BlocksSpot& target) {
    auto* interaction = dynamic_cast<SpotInteraction*>(spot.interaction().get());
    auto* snapping = interaction ? interaction->snappingIfAny() : nullptr;
    if (!snapping || !snapping->enabled() || !snapping->HasTargets() || !snapping->HasTarget(target)) return;
    snapping->InvokeSnapping(&target, target.position());
}

// Both directions are tried, as the order of the pair says nothing about which spot has the other
// as its target. If A called setSpot(B) and the pair arrives as (B, A), the first call finds
// nothing and the second reports B's position to A. If each targets the other, both get an event.
void InteractionModule::InvokeSnappingEvents(BlocksSpot& a, BlocksSpot& b) {
    InvokeSnappingEvent(a, b);
    InvokeSnappingEvent(b, a);
}

// Stops at the first spot that has this one as a target and, unlike TargetOf, builds no list.
// Whether snapping is enabled on the other spot does not matter, so a disabled target list still
// counts.
bool InteractionModule::IsSnappingTarget(const BlocksSpot& spot) const {
    if (!spaceModule_) return false;
    for (const auto& other : spaceModule_->spots()) {
        auto* interaction = dynamic_cast<SpotInteraction*>(other->interaction().get());
        auto* snapping = interaction ? interaction->snappingIfAny() : nullptr;
        if (snapping && snapping->HasTarget(spot)) return true;
    }
    return false;
}

// Takes the spot out of the target lists of the whole space. RemoveSpot also clears expired
// entries, so this pass tidies the other lists as well.
void InteractionModule::RemoveSnappingTarget(const BlocksSpot& spot) {
    if (!spaceModule_) return;
    for (const auto& other : spaceModule_->spots()) {
        auto* interaction = dynamic_cast<SpotInteraction*>(other->interaction().get());
        if (auto* snapping = interaction ? interaction->snappingIfAny() : nullptr) snapping->RemoveSpot(spot);
    }
}

}  // namespace korvan::blocks

namespace korvan::blocks {

// Builds the description of the script interface by hand. Nothing connects it to the Members and
// Properties lists above, so a change to a method or property there has to be repeated here.
docs::BDModule InteractionModule::GetDocumentation() {
    using namespace docs;
    using Params = std::vector<std::shared_ptr<BDParam>>;
    const char* v = "2.0.0";
    const auto rw = BDAttribute::ReadWrite;
    // Variables are read-only unless the caller passes `rw`, which should be done just for
    // properties that have a setter.
    const auto var = [v](const char* name, BDType type, const char* description,
                         BDAttribute attribute = BDAttribute::Read) -> DocPtr {
        return std::make_shared<BDVar>(v, name, type, description, attribute);
    };
    const auto classVar = [v](const char* name, const char* className, const char* description,
                              BDBlocklyFlags blockly = BDBlocklyFlags::None) -> DocPtr {
        // Class types are given by their name as a string, where built-in types use BDType. The
        // name has to match that of a described object, such as SnappingFunc.
        return std::make_shared<BDVar>(v, name, std::string(className), description, BDAttribute::Read, false, blockly);
    };
    const auto param = [v](const char* name, const char* description, BDType type) {
        return std::make_shared<BDParam>(v, name, description, type);
    };
    const auto classParam = [v](const char* name, const char* description, const char* className,
                                BDBlocklyFlags blockly = BDBlocklyFlags::None) {
        return std::make_shared<BDParam>(v, name, description, std::string(className), BDAttribute::Read, blockly);
    };
    const auto chained = [v](const char* name, const char* resultClass, const char* description,
                             Params params = {}) -> DocPtr {
        // For methods that return their own object: resultClass names the class the script goes on
        // with. SpotInteraction's reset returns nothing and is therefore built without this
        // helper.
        return std::make_shared<BDFunc>(v, name, std::string(resultClass), description, std::move(params));
    };
    const auto handler = BDBlocklyFlags::EventHandler;
    // Taken from the constant that DistanceArgument uses, so the printed default follows a change
    // of the real one.
    const std::string distance = fmt::format("{}", SnappingFunc::defaultDistance);

    auto interactionApi = std::make_shared<BDObject>(v, "Interaction", "Interaction related functions and variables",
                                                     true, std::vector<DocPtr>{});
    auto behaviour = std::make_shared<BDObject>(
        v, "SnappingBehaviour", "Constants used for setting the snapping behaviour.", true,
        std::vector<DocPtr>{std::make_shared<BDVar>(v, "custom", BDType::Enum,
                                                    "Custom handling of snapping. (value 0, default)",
                                                    BDAttribute::Read, true)});
    auto interactor = std::make_shared<BDObject>(
        v, "Interactor", "Interactor related functions and variables of the current event.", false,
        std::vector<DocPtr>{
            var("position", BDType::Vector3,
                "Get position in world space (relative to space origin) coordinates of the interactor."),
            var("rotation", BDType::Quaternion, "Get or set the rotation using a quaternion."),
            var("rotationEuler", BDType::Vector3, "Get or set the rotation using euler angles in degrees."),
            var("forward", BDType::Vector3,
                "Forward direction (local z-axis) as normalized vector in world space of the interactor."),
            var("up", BDType::Vector3, "Up direction (local y-axis) as normalized vector in world space of the interactor."),
            var("right", BDType::Vector3,
                "Right direction (local x-axis) as normalized vector in world space of the interactor.")});
    // The optional string names the parent description. The members spot and interactor come from
    // EventParameters and are not repeated here, although at run time EventParameters() puts them
    // directly into the one object.
    auto click = std::make_shared<BDObject>(
        v, "ClickEventParameters", std::optional<std::string>("EventParameters"),
        "Data available at the beginning of a click interaction.", false,
        std::vector<DocPtr>{
            var("localPointOfInteraction", BDType::Vector3,
                "Point on the spot, in local space, at where the interactor touched the spot when interacted with."),
            var("pointOfInteraction", BDType::Vector3,
                "Point on the spot, in world space, at where the interactor touched the spot when interacted with.")});
    auto eventParameters = std::make_shared<BDObject>(
        v, "EventParameters", "Base interaction event parameters.", false,
        std::vector<DocPtr>{classVar("spot", "Spot", "Spot that is interacted with."),
                            classVar("interactor", "Interactor", "Interactor that is interacting with the spot.")});
    auto select = std::make_shared<BDObject>(
        v, "SelectEventParameters", std::optional<std::string>("EventParameters"),
        "Data available at the beginning of a select base interaction.", false,
        std::vector<DocPtr>{
            var("localPointOfInteraction", BDType::Vector3,
                "Point on the spot, in local space, at where the interactor first touched the spot when interacted "
                "with."),
            var("pointOfInteraction", BDType::Vector3,
                "Point on the spot, in world space, at where the interactor first touched the spot when interacted "
                "with.")});
    // Has no members of its own, which matches the exit callback: it passes null for both points,
    // so just spot and interactor remain.
    auto selectEnd = std::make_shared<BDObject>(v, "SelectEndEventParameters",
                                                std::optional<std::string>("EventParameters"),
                                                "Data available at the end of a select base interaction.", false,
                                                std::vector<DocPtr>{});
    // The three axes share one text, so their descriptions differ in the axis name alone.
    const auto axis = [&](const char* name, const char* axisName) {
        return param(name,
                     (std::string("Snap to every given distance on the ") + axisName +
                      ". Set to null to ignore. (optional, default null)")
                         .c_str(),
                     BDType::Number);
    };
    auto snapping = std::make_shared<BDObject>(
        v, "SnappingFunc", "Object used for function chaining compatibility.", false,
        std::vector<DocPtr>{
            var("enabled", BDType::Boolean, "Enable snapping.", rw),
            chained("setEnabled", "SnappingFunc",
                    "Sets the enabled property and returns the SnappingFunc object for chaining.",
                    {param("enabled", "Enable snapping.", BDType::Boolean)}),
            chained("onSnapping", "SnappingFunc",
                    "Sets onSnapping event handler. Returns SnappingFunc object for chaining.",
                    {classParam("callback", "Function called when any snapping occurs. Pass null to clear the event.",
                                "function(SpotInteractionSnappingParameters)", handler)}),
            chained("setPosition", "SnappingFunc",
                    "Sets the position where to snap to and returns the SnappingFunc object for chaining.",
                    {param("position", "Position to snap to when spot is within distance range.", BDType::Vector3),
                     param("distance",
                           ("Distance range to given position the spot has to be before snapping. (optional, default: " +
                            distance + ")")
                               .c_str(),
                           BDType::Number)}),
            chained("setPositions", "SnappingFunc",
                    "Sets multiple positions where to snap to and returns the SnappingFunc object for chaining.",
                    {param("positions", "Positions to snap to when spot is within distance range.",
                           BDType::ArrayOfVector3),
                     param("distance",
                           ("Distance range to given positions the spot has to be before snapping. (optional, "
                            "default: " +
                            distance + ")")
                               .c_str(),
                           BDType::Number)}),
            chained("setSpot", "SnappingFunc",
                    "Sets a spot where to snap to and returns the SnappingFunc object for chaining. Note: SetSpot will "
                    "turn off collisions when physics are enabled.",
                    {classParam("spot", "Target spot to snap to. Snapping occurs when current spot touches the target spot.",
                                "Spot")}),
            chained("setSpots", "SnappingFunc",
                    "Sets multiple spots where to snap to and returns the SnappingFunc object for chaining.",
                    {param("spot",
                           "Target spots to snap to. Snapping occurs when current spot touches one of the target spots.",
                           BDType::ArrayOfSpot)}),
            chained("removeSpot", "SnappingFunc",
                    "Removes a target spot specified through the setSpot or setSpots methods. Calling this method will "
                    "prevent snapping to occur when current spot touches the target spot. Returns the SnappingFunc "
                    "object for chaining.",
                    {classParam("spot", "Target spot to remove.", "Spot")}),
            var("targetOf", BDType::ArrayOfSpot,
                "Array of spots where current spot is a snapping target of. For example when current spot is B: "
                "calling setSpot(B) on spot A, will have spot A listed in the targetOf property of B."),
            chained("setGridSize", "SnappingFunc",
                    "Sets the grid interval where to snap to and returns the SnappingFunc object for chaining.",
                    {axis("x", "x-axis"), axis("y", "y-axis"), axis("z", "z-axis")}),
            chained("reset", "SnappingFunc",
                    "Resets all snapping settings, disables snapping and returns SnappingFunc object for chaining."),
            chained("setBehaviour", "SnappingFunc",
                    "Sets snapping behaviour and returns SnappingFunc object for chaining.",
                    {classParam("snappingBehaviour", "Behaviour when snapping occurs. (default: SnappingBehaviour.custom)",
                                "SnappingBehaviour")})},
        BDBlocklyFlags::ChainingObject);
    // The name is the same string that InvokeSnapping gives to its ValuesObject, and the two
    // members are the ones set there.
    auto snappingParameters = std::make_shared<BDObject>(
        v, "SpotInteractionSnappingParameters",
        "Parameters returned by OnSnapping method which get executed when any snapping occurs.", false,
        std::vector<DocPtr>{classVar("targetSpot", "Spot", "Target spot to which event owner spot gets snapped to."),
                            var("targetPosition", BDType::Vector3, "Position where to snap to.")});

    // The event, interactor and snapping descriptions are listed as children at the end, as
    // scripts get to those objects through a SpotInteraction.
    auto spotInteraction = std::make_shared<BDObject>(
        v, "SpotInteraction", "Spot specific interaction related functions and variables", false,
        std::vector<DocPtr>{
            var("enabled", BDType::Boolean, "Enable all interaction set to this spot. (default true)", rw),
            var("keepVelocity", BDType::Boolean,
                "When true, the velocity is retained when detached from the interactor (default true).", rw),
            var("keepAngularVelocity", BDType::Boolean,
                "When true, the angular (rotational) velocity is retained when detached from the interactor (default "
                "true).",
                rw),
            classVar("snapping", "SnappingFunc", "Snapping functionality.", BDBlocklyFlags::ChainingInput),
            chained("onClick", "SpotInteraction", "Function called when the spot is clicked. Pass null to clear the event.",
                    {classParam("callback", "Data available after a click interaction.", "function(ClickEventParameters)",
                                handler)}),
            chained("onStart", "SpotInteraction",
                    "Function called when you start to drag a spot. Use SetAttachToInteractor(true) to automatically "
                    "move your object with the interactor. Pass null to clear the event.",
                    {classParam("callback", "Data available at the beginning of the interaction.",
                                "function(SelectEventParameters)", handler)}),
            chained("onEnd", "SpotInteraction", "Function called when you stop dragging a spot. Pass null to clear the event.",
                    {classParam("callback", "Data available at the end of the interaction.",
                                "function(SelectEndEventParameters)", handler)}),
            chained("setAttachToInteractor", "SpotInteraction",
                    "Automatically move your object with the interactor and returns the SpotInteraction object for "
                    "chaining.",
                    {param("attachToInteractor",
                           "Set to true to automatically attach the spot to the interactor when a button is pressed. "
                           "Default false.",
                           BDType::Boolean)}),
            chained("setEnabled", "SpotInteraction",
                    "Sets the enabled property of the spot interaction and returns the SpotInteraction object for "
                    "chaining.",
                    {param("enabled",
                           "Enable the interaction set to this spot. When no interaction was set, it will default to the "
                           "grab interaction.",
                           BDType::Boolean)}),
            std::make_shared<BDFunc>(v, "reset", BDType::None,
                                     "Resets snapping, clears all events on current spot and sets enabled to true."),
            chained("setAttachType", "SpotInteraction", "Sets the attachtype and returns the grab interaction for chaining.",
                    {classParam("attachType", "How to follow the interactor movement (default normal).", "AttachType")}),
            chained("setKeepVelocity", "SpotInteraction",
                    "Retain its current velocity and returns the grab interaction for chaining.",
                    {param("keepVelocity",
                           "When true, the velocity is retained when detached from the interactor (default true).",
                           BDType::Boolean)}),
            chained("setKeepAngularVelocity", "SpotInteraction",
                    "Retain its current angular (rotational) velocity and returns the grab interaction for chaining.",
                    {param("keepAngularVelocity",
                           "When true, the angular velocity is retained when detached from the interactor (default "
                           "true).",
                           BDType::Boolean)}),
            interactor, click, eventParameters, select, selectEnd, snapping, snappingParameters},
        BDBlocklyFlags::ChainingObject);
    // Just the two global objects and SpotInteraction stand at the top level; the other
    // descriptions hang below SpotInteraction.
    return BDModule(v, "Interaction module", "Interaction specific functions and variables.",
                    {interactionApi, behaviour, spotInteraction});
}

}  // namespace korvan::blocks
