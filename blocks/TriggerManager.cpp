/*
 * Fires callbacks when the playback time of a source reaches set time codes, and publishes the
 * functions with which scripts add, remove and rearm such triggers. The script functions look up
 * the current engine's manager at each call and pass it a handle or a new trigger. Execute is the
 * per-frame step: it compares each source's time with its triggers, runs the due callbacks and
 * disarms what fired until the time is before the time code again or a reset rearms it. Triggers
 * hold their source weakly, so those of a source that has ended are dropped during Execute.
 */
#include "blocks/TriggerManager.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlocksEngine.h"

namespace korvan::blocks {

// The accepted range has to match the cases of TimeTriggerTypeName, which gives a name for exactly
// these values.
bool IsDefinedTimeTriggerType(int32_t value) { return value >= 0 && value <= 2; }

std::optional<std::string> TimeTriggerTypeName(int32_t value) {
    switch (value) {
    case 0: return "momentary";
    case 1: return "always";
    case 2: return "custom";
    default: return std::nullopt;
    }
}

// Returns the handle by which the trigger is found later; positions in the list shift with each
// insertion and removal, so they can't serve for that.
int32_t TriggerManager::AddTrigger(std::weak_ptr<ITimedEventTriggerable> source, std::function<void()> onTrigger,
                                   double timeCode, TimeTriggerType type, double customRange) {
    TimedEventTrigger trigger;
    trigger.handle = ++lastHandle_;
    // Without a function the trigger keeps no action: the caller still gets a handle, but the next
    // Execute removes the entry.
    if (onTrigger) trigger.onTriggerAction.emplace(std::move(onTrigger), *controller_);
    trigger.source = std::move(source);
    trigger.timeCode = timeCode;
    // A custom range of zero would match only a frame landing exactly on the time code, so it is
    // treated as momentary, which has a window of its own.
    trigger.timeTriggerType = type == TimeTriggerType::custom && customRange == 0 ? TimeTriggerType::momentary : type;
    trigger.customRange = customRange;
    timedEventTriggers_.push_back(std::move(trigger));
    // Kept in falling time code, which Execute walks backwards. Among equal codes the newest runs
    // first: handles 1 and 2 at 5 s and 3 at 2 s are visited as 3, 2, 1.
    std::stable_sort(timedEventTriggers_.begin(), timedEventTriggers_.end(),
                     [](const TimedEventTrigger& a, const TimedEventTrigger& b) { return a.timeCode > b.timeCode; });
    return lastHandle_;
}

// The pointer leads into the vector, so it is good only until a trigger is added or removed; look
// it up again after running a callback. Null when the handle is unknown.
TriggerManager::TimedEventTrigger* TriggerManager::Find(int32_t handle) {
    for (auto it = timedEventTriggers_.rbegin(); it != timedEventTriggers_.rend(); ++it)
        if (it->handle == handle) return &*it;
    return nullptr;
}

void TriggerManager::RemoveTrigger(int32_t handle) {
    for (auto it = timedEventTriggers_.rbegin(); it != timedEventTriggers_.rend(); ++it)
        if (it->handle == handle) {
            // The base of a reverse iterator lies one element further on, so stepping once more
            // before taking it gives the element found. An unknown handle changes nothing.
            timedEventTriggers_.erase(std::next(it).base());
            return;
        }
}

void TriggerManager::ResetTrigger(int32_t handle) {
    if (auto* trigger = Find(handle)) trigger->isArmed = true;
}

// Needs the length of the frame in seconds. Triggers added by a callback are first looked at in
// the next call, and those removed by one are skipped.
void TriggerManager::Execute(double frameSeconds) {
    // Callbacks may add or remove triggers: walk the handles as they were, in rising time code.
    std::vector<int32_t> order;
    order.reserve(timedEventTriggers_.size());
    for (auto it = timedEventTriggers_.rbegin(); it != timedEventTriggers_.rend(); ++it) order.push_back(it->handle);
    // A long frame widens the window so that a code passed between two frames is still met: with
    // code 10 and a frame of 0.25 s, a time of 10.15 fires, though it is beyond 10.1.
    const double window = std::max(0.1, frameSeconds);
    for (const int32_t handle : order) {
        TimedEventTrigger* trigger = Find(handle);
        if (!trigger) continue;
        // The lock also keeps the source alive while the callback runs, as its time is read again
        // afterwards.
        const auto source = trigger->source.lock();
        if (!source || !trigger->onTriggerAction) {
            RemoveTrigger(handle);
            continue;
        }
        const double t = source->time();
        if (!trigger->isArmed) {
            // A fired trigger waits here until the time is before its code, otherwise it would
            // fire again in each frame of its range. Rearming takes up this pass, so it can fire
            // in the next one at the earliest.
            if (trigger->timeCode > t) {
                trigger->isArmed = true;
                trigger->timeCodePrevFrame = t;
            }
            continue;
        }
        const double code = trigger->timeCode, previous = trigger->timeCodePrevFrame;
        bool fires = false;
        switch (trigger->timeTriggerType) {
        case TimeTriggerType::momentary:
            // Also when the time code lay just before the end and the media wrapped to its start.
            fires = (code <= t && t <= code + window) || (t < previous && source->length() + t <= code + window);
            break;
        // Has no upper end, so a jump far past the code still fires; so does any step back in time
        // while armed.
        case TimeTriggerType::always: fires = t < previous || t >= code; break;
        // Both ends count: code 10 with range 0.5 fires from 10 to 10.5. A negative range never
        // matches.
        case TimeTriggerType::custom: fires = code <= t && t <= code + trigger->customRange; break;
        }
        if (fires) {
            const BlocksAction<> action = *trigger->onTriggerAction;  // the callback may remove it
            // Looks the trigger up anew because the callback may have moved or removed it. As this
            // runs after the callback, it also overrides a reset the callback made on its own
            // trigger, and the stored time includes a seek made there.
            const auto settle = [this, handle, &source] {
                if (auto* still = Find(handle)) {
                    still->isArmed = false;
                    still->timeCodePrevFrame = source->time();
                }
            };
            try {
                action.Invoke();
            } catch (...) {
                // Disarms before the error goes on, so a failing callback is not repeated in the
                // next frame. The remaining triggers of this pass are not visited.
                settle();
                throw;
            }
            settle();
            continue;
        }
        // No callback ran on this path, so the pointer is still valid.
        trigger->timeCodePrevFrame = source->time();
    }
}

// `user` is the noun put into the texts for the thing being played, so one description serves
// different kinds of source.
std::vector<docs::DocPtr> TriggerManager::GetDocumentation(const std::string& user,
                                                           const std::optional<std::string>& versionOverride) {
    using namespace docs;
    const std::string version = versionOverride.value_or("1.4.3");
    // Builds a new parameter at each use, so the two functions taking a handle do not share one
    // object.
    const auto handle = [&] {
        return std::make_shared<BDParam>(version, "triggerHandle", "The ID value returned by addTrigger().",
                                         BDType::BigInt);
    };
    return {
        std::make_shared<BDFunc>(
            version, "addTrigger", BDType::BigInt,
            "Adds a trigger event which is fired when the " + user +
                " reaches the set time. Returns a handle to use with removeTrigger.",
            std::vector{
                std::make_shared<BDParam>(version, "onTrigger", "Function to call or code to execute.",
                                          BDType::Function, BDAttribute::Read, BDBlocklyFlags::EventHandler),
                std::make_shared<BDParam>(version, "time",
                                          "Time in seconds, the " + user +
                                              " has been playing before the function (specified in onTrigger) is "
                                              "executed.",
                                          BDType::Number),
                std::make_shared<BDParam>(version, "timeTriggerType",
                                          "Type of timerange used to execute the trigger (Optional). (default "
                                          "TimeTriggerType.momentary)",
                                          std::string("TimeTriggerType"), BDAttribute::Read, BDBlocklyFlags::None,
                                          std::string("TimeTriggerType.momentary")),
                std::make_shared<BDParam>(version, "customRange",
                                          "Only for TimeTriggerType.custom. Specify your time offset (in seconds) in "
                                          "which the trigger should be executed (Optional). (default 0.5)",
                                          BDType::Number)},
            false, BDBlocklyFlags::StatementConnector | BDBlocklyFlags::IgnoreStatementOutput),
        std::make_shared<BDFunc>(version, "removeTrigger", BDType::None, "Removes a trigger event.",
                                 std::vector{handle()}),
        std::make_shared<BDFunc>(version, "resetTrigger", BDType::None,
                                 "Resets (rearms) a trigger event. First make sure the time of the " + user +
                                     " is set outside the triggerable time range or the trigger will be executed "
                                     "immediately.",
                                 std::vector{handle()}),
    };
}

namespace {
TriggerManager& ManagerOf(IBlocksController& controller) {
    BlocksEngine* engine = controller.currentEngineContext();
    if (!engine) throw MissingArgumentError("engine");
    return engine->triggerManager();
}
// Clamps before the cast because converting a double outside the int32 range is undefined.
// Fractions are cut off (3.7 gives 3), and a missing number, read as NaN, gives 0.
int32_t Handle(const HostCall& call) {
    const double value = call.Number(0);
    return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)) : 0;
}
}  // namespace

// The functions hold the controller by plain pointer, so it must outlive them; the source is held
// weakly and may end earlier.
std::vector<std::pair<std::string, HostFunction>> TimedEventTriggerMembers(
    std::weak_ptr<ITimedEventTriggerable> source, IBlocksController& controller) {
    IBlocksController* host = &controller;
    return {
        {"addTrigger",
         [source, host](HostCall& call) {
             std::function<void()> onTrigger;
             // The shared handle keeps the script function alive as long as the trigger's callback
             // exists.
             if (auto function = call.Function(0)) onTrigger = [function] { function->Call(); };
             const double time = call.IsNumber(1) ? call.Number(1) : 0.0;
             auto type = TimeTriggerType::momentary;
             if (call.IsNumber(2)) {
                 const double value = call.Number(2);
                 // Compared before the cast, so 1.5, 7 or NaN stay momentary.
                 if (value == 1 || value == 2) type = static_cast<TimeTriggerType>(static_cast<int32_t>(value));
             }
             // The default applies only when no number is given; an explicit 0 reaches AddTrigger
             // and makes a custom trigger momentary.
             const double range = call.IsNumber(3) ? call.Number(3) : 0.5;
             call.ReturnNumber(ManagerOf(*host).AddTrigger(source, std::move(onTrigger), time, type, range));
         }},
        {"removeTrigger", [host](HostCall& call) { ManagerOf(*host).RemoveTrigger(Handle(call)); }},
        {"resetTrigger", [host](HostCall& call) { ManagerOf(*host).ResetTrigger(Handle(call)); }},
    };
}

}  // namespace korvan::blocks
