/*
 * Runs a script's move, resize and rotate animations on a spot and gives the script a chainable
 * object to adjust them. Starting one stops the spot's running animation of the same sort, makes
 * its physics body kinematic and builds a tween that writes the pose back through a weak reference
 * to the spot. The script object and the tween's callbacks share one state, which outlives
 * whichever of them goes first. The chained calls look the tween up through that state at each
 * use, so once it has ended they change nothing on it. Completion or a kill gives the body its
 * earlier setting back, and only completion calls the script's handler.
 */
#include "blocks/api/SpotTweens.h"

#include <climits>
#include <cmath>

#include "blocks/BlocksEngine.h"
#include "blocks/BlocksException.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"

namespace korvan::blocks {

// The tween's callbacks hold this state strongly, so its own links to the tween and the spot are
// weak. A strong link to the tween would form a cycle that keeps both alive.
struct SpotTween::State {
    explicit State(IBlocksController& controller) : onComplete(controller) {}
    BlocksEngineAction<> onComplete;
    SpotTweenKind kind = SpotTweenKind::Movement;
    std::weak_ptr<BlocksSpot> spot;
    std::weak_ptr<tween::Tween> tween;  // the registry holds it

    // The tween while it runs; none once it completed or was killed.
    std::shared_ptr<tween::Tween> Live() const {
        // Locking alone is not enough: a tween that has ended may still be held somewhere, so its
        // active flag is checked as well.
        auto running = tween.lock();
        return running && running->IsActive() ? running : nullptr;
    }
    // Both are filled in by Start before the tween exists. Without a body they stay false and
    // RestoreBody has nothing to undo.
    bool hadBody = false;
    bool wasKinematic = false;
    bool restored = false;

    // The body this tween made kinematic goes back to how it was, once.
    void RestoreBody() {
        // Completion and kill can both arrive for one tween. A second restore could release a body
        // that a newer tween, started in between, has made kinematic again.
        if (restored) return;
        restored = true;
        if (!hadBody) return;
        auto owner = spot.lock();
        if (auto* body = owner ? owner->rigidbody() : nullptr) {
            auto settings = body->Settings();
            // Settings are read afresh and only the kinematic flag is changed, so other body
            // settings altered while the tween ran are kept.
            if (settings.isKinematic != wasKinematic) {
                settings.isKinematic = wasKinematic;
                body->ApplySettings(settings);
            }
        }
    }
};

namespace {

// Both rotation kinds share the default name, so a script can't tell them apart by their text.
const char* ChainName(SpotTweenKind kind) {
    switch (kind) {
    case SpotTweenKind::Movement: return "MoveFunc";
    case SpotTweenKind::Resize: return "ResizeFunc";
    default: return "RotateFunc";
    }
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Gives none for NaN, infinity, fractions and values beyond int: 3.0 gives 3, 2.5 gives none. The
// range test must come before the cast, since casting a double that doesn't fit an int is
// undefined.
std::optional<int> Integer(const HostCall& call, int index) {
    const double value = call.Number(index);
    if (!std::isfinite(value) || std::trunc(value) != value || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Everything but 1 and 2 means Restart, including the -1 and -2 that a resize's loopType lets
// through.
tween::LoopType LoopTypeOf(int value) {
    switch (value) {
    case 1: return tween::LoopType::Yoyo;
    case 2: return tween::LoopType::Incremental;
    default: return tween::LoopType::Restart;
    }
}

}  // namespace

std::shared_ptr<SpotTween> SpotTween::Start(BlocksSpot& spot, SpotTweenKind kind, const Vector3& end, double duration,
                                            bool relative) {
    auto state = std::make_shared<State>(spot.space().blocksController());
    state->kind = kind;
    state->spot = spot.weak_from_this();

    // The old tween has to be stopped before the body is read below. Its kill callback restores
    // the body, so the flag recorded there is the original one and not the one the old tween had
    // set.
    switch (kind) {
    case SpotTweenKind::Movement:
        spot.Detach();
        spot.StopMove();
        break;
    case SpotTweenKind::Resize:
        spot.Detach();
        spot.StopResize();
        break;
    default: spot.StopRotate(); break;
    }
    spot.DisablePhysics();
    if (auto* body = spot.rigidbody()) {
        state->hadBody = true;
        auto settings = body->Settings();
        state->wasKinematic = settings.isKinematic;
        if (!settings.isKinematic) {
            settings.isKinematic = true;
            body->ApplySettings(settings);
        }
    }

    std::weak_ptr<BlocksSpot> weak = spot.weak_from_this();
    std::shared_ptr<tween::Tween> made;
    // A negative duration counts by its size: -2 runs for 2 seconds.
    const double seconds = std::fabs(duration);
    switch (kind) {
    case SpotTweenKind::Movement:
    case SpotTweenKind::Resize: {
        const bool movement = kind == SpotTweenKind::Movement;
        const Vector3 start = movement ? spot.position() : Abs(spot.scale());
        Vector3 target = relative ? start + end : end;
        // Resizing works on sizes without sign. A scale of -2 on x starts at 2, and a relative
        // change of -3 gives -1, which becomes a target of 1.
        if (!movement) target = Abs(target);
        auto tweener = tween::To<Vector3>(
            [weak, movement] {
                auto s = weak.lock();
                return s ? (movement ? s->position() : s->scale()) : Vector3(0.0f);
            },
            [weak, movement](const Vector3& value) {
                if (auto s = weak.lock()) movement ? s->UpdatePosition(value) : s->UpdateScale(value);
            },
            target, seconds);
        // The start is set explicitly because for a resize it can differ from what the getter
        // returns, which keeps the sign of the scale.
        tweener->From(start);
        made = tweener;
        break;
    }
    // Angles are interpolated as plain numbers, so a relative end of two full turns stays two full
    // turns away from the start.
    case SpotTweenKind::EulerRotation: {
        const Vector3 start = QuaternionToEuler(spot.rotation());
        auto tweener = tween::To<Vector3>(
            [weak] {
                auto s = weak.lock();
                return s ? QuaternionToEuler(s->rotation()) : Vector3(0.0f);
            },
            [weak](const Vector3& angles) {
                if (auto s = weak.lock()) s->UpdateRotation(EulerToQuaternion(angles));
            },
            relative ? start + end : end, seconds);
        tweener->From(start);
        made = tweener;
        break;
    }
    // The end becomes a quaternion, which can't count turns: adding one full turn to the start
    // gives the starting orientation again.
    case SpotTweenKind::Rotation: {
        const Quaternion start = spot.rotation();
        auto tweener = tween::To<Quaternion>(
            [weak] {
                auto s = weak.lock();
                return s ? s->rotation() : QuaternionIdentity;
            },
            [weak](const Quaternion& rotation) {
                if (auto s = weak.lock()) s->UpdateRotation(rotation);
            },
            EulerToQuaternion(relative ? QuaternionToEuler(start) + end : end), seconds);
        tweener->From(start);
        made = tweener;
        break;
    }
    }

    // The id is per spot and sort of motion, and both rotation kinds use the same one. The pause
    // at the end of this function finds the tween by it, so it has to be set first.
    const std::string id = kind == SpotTweenKind::Movement ? spot.movementId()
                           : kind == SpotTweenKind::Resize ? spot.resizeId()
                                                           : spot.rotationId();
    made->SetId(id);
    made->SetTarget(&spot);
    made->SetEase(tween::Ease::Linear);
    // Plays once unless the script asks for more; loop and loopType later each replace one of
    // these two values and keep the other.
    made->SetLoops(0, tween::LoopType::Restart);
    // The order matters: the handler runs last because it may start a new tween on the same spot.
    // If the body were restored after it, the new tween would record the body as kinematic and
    // then have it released while still running.
    made->OnComplete([self = state] {
        if (auto s = self->spot.lock()) {
            switch (self->kind) {
            case SpotTweenKind::Movement: s->StopMove(); break;
            case SpotTweenKind::Resize: s->StopResize(); break;
            default: s->StopRotate(); break;
            }
        }
        self->RestoreBody();
        self->onComplete.Invoke();
    });
    // A tween killed before its end (a newer one, stop, reset, a pose set directly) completes
    // nothing, but the body it made kinematic is not left so.
    made->OnKill([state] { state->RestoreBody(); });
    state->tween = made;
    // A tween started while the spot is pausing begins paused.
    if (spot.isPausing()) tween::Tweens::Pause(id);
    return std::make_shared<SpotTween>(state);
}

std::shared_ptr<tween::Tween> SpotTween::tween() const { return state_->Live(); }

std::string SpotTween::ToString() { return ChainName(state_->kind); }

// Removing a handler works even when the spot is gone. Setting one needs the spot to reach its
// controller, and without it the call does nothing.
void SpotTween::SetOnComplete(const std::shared_ptr<ScriptFunction>& callback) {
    if (!callback) {
        state_->onComplete.Unset();
        return;
    }
    auto spot = state_->spot.lock();
    if (!spot) return;
    IBlocksController* controller = &spot->space().blocksController();
    // Script errors are caught here so that they don't travel out through the tween's completion
    // callback.
    state_->onComplete.Set([callback, controller] {
        try {
            callback->Call();
        } catch (const ScriptError& error) {
            // Recorded as an error of the script of the engine the handler belongs to.
            const BlocksEngine* engine = controller->currentEngineContext();
            // With no current engine the error is still logged, with an empty name, id and code.
            Log::Exception(std::make_exception_ptr(BlocksException::RuntimeScriptError(
                engine ? engine->codeSpotName() : std::string(), engine ? engine->codeSpotId() : Guid(),
                engine ? engine->lastKnownExecutedCode() : std::string(), error)));
        }
    });
}

std::vector<std::pair<std::string, HostFunction>> SpotTween::Members() {
    // The script owns this object, so its members may hold its state.
    auto state = state_;
    const SpotTweenKind kind = state->kind;
    const bool rotation = kind == SpotTweenKind::Rotation || kind == SpotTweenKind::EulerRotation;
    std::vector<std::pair<std::string, HostFunction>> members = {
        {"loop",
         [state](HostCall& call) {
             call.ReturnThis();
             const auto count = Integer(call, 0);
             // The argument is checked before the tween is looked up, so a bad count throws even
             // after the tween has ended.
             if (!count || *count < -1)
                 throw ScriptThrow("Parameter 'loop' should be an integer value where value lies in the range of -1 "
                                   "<= value <= 2147483647. Where -1 is an infinite loop and 0 or 1 means no loop "
                                   "(play once).");
             if (auto tween = state->Live()) tween->SetLoops(*count, tween->GetLoopType());
         }},
        {"loopType",
         [state, kind](HostCall& call) {
             call.ReturnThis();
             const auto type = Integer(call, 0);
             if (!type || *type < -2 || *type > 2) {
                 if (kind == SpotTweenKind::Movement) throw ScriptThrow("Invalid loopType parameter on Move().");
                 if (kind == SpotTweenKind::Resize)
                     throw ScriptThrow("Invalid loopType parameter on Resize(): " + call.String(0) +
                                       " is no LoopType (-2 to 2).");
                 throw ScriptThrow("Invalid loopType parameter on Rotate().");
             }
             auto tween = state->Live();
             if (!tween) return;
             // A negative type makes a move or rotation play once and keeps its loop type. A
             // resize keeps its count and switches to Restart: after loop(3), loopType(-1) leaves
             // a move with 0 loops but a resize with 3.
             if (*type < 0 && kind != SpotTweenKind::Resize)
                 tween->SetLoops(0, tween->GetLoopType());
             else
                 tween->SetLoops(tween->Loops(), LoopTypeOf(*type));
         }},
        {"onComplete",
         [state](HostCall& call) {
             call.ReturnThis();
             if (!call.IsNullOrUndefined(0) && !call.IsFunction(0))
                 throw ScriptThrow("onComplete takes a function, or null to remove it.");
             // The temporary object shares this state, so the handler stays set after the
             // temporary is gone.
             SpotTween(state).SetOnComplete(call.Function(0));
         }},
        {"from",
         [state, kind](HostCall& call) {
             call.ReturnThis();
             // Here the tween comes first: once it has ended, even a malformed value is ignored
             // without an exception.
             auto tween = state->Live();
             if (!tween) return;
             const ScriptValue value = call.Value(0);
             if (kind == SpotTweenKind::Rotation || kind == SpotTweenKind::EulerRotation) {
                 const auto rotation = ReadQuaternion(value);
                 if (!rotation) throw ScriptThrow("from takes a rotation (x, y, z, w).");
                 // The casts are unchecked and must match what Start built: a quaternion tweener
                 // for Rotation, a vector tweener for every other kind. A new kind needs its case
                 // in both places.
                 if (kind == SpotTweenKind::Rotation)
                     std::static_pointer_cast<tween::Tweener<Quaternion>>(tween)->ChangeStartValue(*rotation);
                 else
                     std::static_pointer_cast<tween::Tweener<Vector3>>(tween)->ChangeStartValue(
                         QuaternionToEuler(*rotation));
                 return;
             }
             const auto vector = ReadVector3(value);
             if (!vector) throw ScriptThrow("from takes a vector (x, y, z).");
             std::static_pointer_cast<tween::Tweener<Vector3>>(tween)->ChangeStartValue(*vector);
         }},
        {"duration",
         [state](HostCall& call) {
             call.ReturnThis();
             const double seconds = call.Number(0);
             auto tween = state->Live();
             // Zero, negative and non-finite durations are ignored without an exception, unlike in
             // Start, where the sign is dropped.
             if (tween && seconds > 0 && std::isfinite(seconds)) tween->ChangeDuration(seconds);
         }},
        {"ease",
         [state](HostCall& call) {
             call.ReturnThis();
             const auto ease = Integer(call, 0);
             // The value must be a permitted ease before it is cast to the enum.
             if (!ease || !tween::IsScriptEase(*ease)) throw ScriptThrow("Invalid ease parameter.");
             if (auto tween = state->Live()) tween->SetEase(static_cast<tween::Ease>(*ease));
         }},
    };
    // Only rotations get this member. The angles are converted for a quaternion tweener and passed
    // on as they are for an Euler one, so full turns survive there.
    if (rotation)
        members.push_back({"fromEuler", [state, kind](HostCall& call) {
                               call.ReturnThis();
                               auto tween = state->Live();
                               if (!tween) return;
                               const auto angles = ReadVector3(call.Value(0));
                               if (!angles) throw ScriptThrow("fromEuler takes Euler angles (x, y, z).");
                               if (kind == SpotTweenKind::Rotation)
                                   std::static_pointer_cast<tween::Tweener<Quaternion>>(tween)->ChangeStartValue(
                                       EulerToQuaternion(*angles));
                               else
                                   std::static_pointer_cast<tween::Tweener<Vector3>>(tween)->ChangeStartValue(*angles);
                           }});
    return members;
}

}  // namespace korvan::blocks
