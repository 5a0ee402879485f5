/*
 * Defines the globals that scripts use for logging, timers, networking and events. Register
 * returns mappings: functions, native objects, event handler names, and script text that wraps a
 * native object and removes its global name. Timer and Net calls find the running script's engine
 * through Current and pass it on with their callback or hand it their text. Event parameters are
 * kept in EventModule and rebuilt for each event, and scripts read them through a getter. The log
 * history is process-wide and shared by the static DebugModule methods. The documentation builders
 * at the end must use the names that Register publishes.
 */
#include "blocks/api/Modules.h"

#include <cmath>
#include <deque>

#include "blocks/BlocksDebug.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/CoreModule.h"
#include "blocks/api/ScriptVectors.h"
#include "blocks/api/SpaceModule.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::blocks {

namespace {
// `entries` holds the newest values, `last` is the latest one for observers and starts as null,
// and `total` goes on counting when old entries are dropped. So total minus the size of `entries`
// is the number of values dropped.
struct LogHistory {
    std::deque<ScriptValue> entries;
    rx::ReactiveProperty<ScriptValue> last{nullptr};
    uint64_t total = 0;
};
LogHistory& TheLogHistory() {
    static auto* history = new LogHistory();  // process-wide, outlives static destruction
    return *history;
}

// Gives the engine whose script is running. Timers and Net calls have to belong to an engine, so
// calling without one is a programming error and throws logic_error, while bad script arguments
// throw ScriptThrow.
BlocksEngine& Current(const BlocksAPIBaseModule& module) {
    auto* engine = module.engine();
    if (!engine) throw std::logic_error("A script function was called outside a script run");
    return *engine;
}

// Converts an argument to a whole 32-bit number, for delays and also for the handles given to the
// clear functions. Fractions are cut off: 16.7 becomes 16.
int32_t Milliseconds(const HostCall& call, int index) {
    const double value = call.Number(index);
    // Tested first because the clamp would not replace NaN, and casting NaN to an integer is
    // undefined.
    if (std::isnan(value)) return 0;
    // Limited before the cast, since a double outside the int32 range has no defined conversion:
    // 1e12 becomes 2147483647.
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}
}  // namespace

// Returns a copy, oldest value first, so the caller's list is not changed when later logging drops
// entries.
std::vector<ScriptValue> DebugModule::History() {
    const auto& entries = TheLogHistory().entries;
    return {entries.begin(), entries.end()};
}

// The reference points into the process-wide history and stays valid for the life of the process.
const rx::ReactiveProperty<ScriptValue>& DebugModule::LastLog() { return TheLogHistory().last; }

// Sets `last` before the list and the counter, so code that reacts while `last` is being set still
// finds History and TotalLogged without the new value. Then the oldest entries go until
// maxHistoryLength remain: with a limit of 3, logging a, b, c, d leaves b, c, d and a total of 4.
void DebugModule::Add(const ScriptValue& value) {
    auto& history = TheLogHistory();
    history.last.SetValue(value);
    history.entries.push_back(value);
    ++history.total;
    while (history.entries.size() > maxHistoryLength) history.entries.pop_front();
}

// Differs from the size of History once entries have been dropped. Comparing two results tells how
// many values were logged in between, even if some are already gone.
uint64_t DebugModule::TotalLogged() { return TheLogHistory().total; }

// Takes the first argument alone: log(1, 2) stores and prints 1.
std::vector<Mapping> DebugModule::Register() {
    return {FuncMap{"log", [](HostCall& call) {
                        const ScriptValue value = call.Value(0);
                        Add(value);
                        // Strings are printed as they are, because dump() would add quotes and
                        // escapes; other values are printed as JSON text. The history keeps the
                        // value itself, not this text.
                        Log::Info("[Blocks] {}", value.is_string() ? value.get<std::string>() : value.dump());
                    }}};
}

namespace {
// The clock behind `Time`: scaled frame time and time since start-up, frames per second from the
// smoothed frame time.
class TimeAPI final : public IBlocksAPIObject {
public:
    // Functions rather than plain values, so that the getters in kTimeScript can ask for the
    // present figure on each read.
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        return {{"deltaTime", [](HostCall& call) { call.ReturnNumber(rx::MainThread().DeltaTime()); }},
                {"time", [](HostCall& call) { call.ReturnNumber(rx::MainThread().Time()); }},
                {"fps", [](HostCall& call) {
                     // Without a current Runtime there is no smoothed value, so the main thread's
                     // last frame time is used, which varies more from frame to frame.
                     const double smoothed = engine::Runtime::HasCurrent() ? engine::Runtime::Current().SmoothDeltaTime()
                                                                            : rx::MainThread().DeltaTime();
                     // A frame time of 0 gives 0 rather than infinity; 0.02 seconds gives 50.
                     call.ReturnNumber(smoothed > 0 ? 1.0 / smoothed : 0.0);
                 }}};
    }
};

// `Time` reads the clock through getters; the clock object itself stays private to the script.
constexpr const char* kTimeScript = R"JS(
(function (global, clock) {
  var time = {};
  ['deltaTime', 'time', 'fps'].forEach(function (name) {
    var get = {get: function () { return clock[name](); }, enumerable: true};
    Object.defineProperty(time, name, get);
    Object.defineProperty(time, name.charAt(0).toUpperCase() + name.slice(1), get);
  });
  Object.defineProperty(global, 'Time', {value: Object.freeze(time), writable: true, configurable: true});
})(this, this.__korvanTime);
delete this.__korvanTime;
)JS";
}  // namespace

// kTimeScript takes the clock from the global `__korvanTime` and then deletes that name, so the
// clock must be in place before the script runs. It defines each getter under two spellings, such
// as deltaTime and DeltaTime, and freezes the object: a script can replace `Time` as a whole but
// cannot alter its getters.
std::vector<Mapping> TimeModule::Register() {
    // Looks the manager up on each call instead of keeping the one found at registration.
    auto intervals = [this] { return moduleManager().blocksIntervalManager(); };
    // Serves clearTimeout and clearInterval alike. Both pass the handle to the same manager, so
    // either function accepts a handle from setTimeout or setInterval.
    auto clear = [intervals](HostCall& call) { intervals()->Destroy(Milliseconds(call, 0)); };
    return {
        FuncMap{"setTimeout",
                [this, intervals](HostCall& call) {
                    auto callback = call.Function(0);
                    // Checked before the manager is called, so a bad argument leaves no timer
                    // behind.
                    if (!callback) throw ScriptThrow("setTimeout needs a function");
                    // Binds the timer to the engine running now and returns the handle that
                    // clearTimeout expects. The manager takes seconds, so a delay of 250 is passed
                    // as 0.25.
                    call.ReturnNumber(intervals()->CreateDelayedAndRunOnce(&Current(*this), std::move(callback),
                                                                           Milliseconds(call, 1) * 0.001f));
                }},
        FuncMap{"clearTimeout", clear},
        FuncMap{"setInterval",
                [this, intervals](HostCall& call) {
                    auto callback = call.Function(0);
                    if (!callback) throw ScriptThrow("setInterval needs a function");
                    // Same binding and conversion as setTimeout, but through Create, which makes a
                    // repeating timer: 1000 is passed as 1 second.
                    call.ReturnNumber(
                        intervals()->Create(&Current(*this), std::move(callback), Milliseconds(call, 1) * 0.001f));
                }},
        FuncMap{"clearInterval", clear},
        ClassMap{"__korvanTime", std::make_shared<TimeAPI>()},
        ExecutionMap{kTimeScript},
        ExecutionMap{ConstantObjectScript("TimeTriggerType", {{"momentary", 0}, {"always", 1}, {"custom", 2}}, 0, 2, true)},
    };
}

namespace {
// Takes function calls as text from a script and hands them to the engine of that script.
class NetObject final : public IBlocksAPIObject {
public:
    explicit NetObject(const BlocksAPIBaseModule& module) : module_(module) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        // Captures the module, which outlives the engines, not this record-made object.
        const auto queue = [module = &module_](HostCall& call, bool here) {
            // The parse is just a check: its result is dropped and the original text is passed on.
            // A malformed call thus fails in the script that made it, before anything is added to
            // the engine.
            const std::string text = call.String(0);
            if (!RemoteCall::Parse(text))
                throw ScriptThrow("Net takes a call of a global function with literal arguments, such as f(1, \"a\")");
            // Found on each call, because the module has an engine only during a script run; it
            // could not be captured when the members are listed.
            auto& engine = Current(*module);
            // `everyone` means the others plus the caller, so the call is also added for this
            // engine. `others` skips this step and adds the remote call alone.
            if (here) engine.AddLocalCall(text);
            engine.AddRemoteCall(text);
        };
        return {{"others", [queue](HostCall& call) { queue(call, false); }},
                {"everyone", [queue](HostCall& call) { queue(call, true); }}};
    }

private:
    const BlocksAPIBaseModule& module_;
};
}  // namespace

std::vector<Mapping> NetworkModule::Register() { return {ClassMap{"Net", std::make_shared<NetObject>(*this)}}; }

namespace {
// `current()` gives the parameters of the event being run.
class EventAPI final : public IBlocksAPIObject {
public:
    explicit EventAPI(const EventModule& module) : module_(module) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        // Reads the parameters from the module when called, so this object needs no update when
        // the next event begins.
        return {{"current", [module = &module_](HostCall& call) { call.Return(module->CurrentParameters()); }}};
    }

private:
    const EventModule& module_;
};

// The global `Event` reads the current parameters each time, so it follows every later event.
constexpr const char* kEventScript = R"JS(
(function (global, native) {
  Object.defineProperty(global, 'Event', {get: function () { return native.current(); }, configurable: true});
})(this, this.__korvanEvent);
delete this.__korvanEvent;
)JS";
}  // namespace

// The handler names are functions that scripts define, and the documentation below must use the
// same ones. kEventScript keeps the native object in a closure before deleting `__korvanEvent`, so
// that global has to exist when the script runs.
std::vector<Mapping> EventModule::Register() {
    return {EventHandlerMap{BlocksEvents::Click, "onClick"},
            EventHandlerMap{BlocksEvents::StateChanged, "onStateChanged"},
            EventHandlerMap{BlocksEvents::Collision, "onCollision"},
            ClassMap{"__korvanEvent", std::make_shared<EventAPI>(*this)},
            ExecutionMap{kEventScript}};
}

// Searches the controller's modules by type for the SpaceModule, which supplies the script object
// of a spot. A null spot, or a controller without that module, gives null to the script instead of
// an error.
ScriptValue EventModule::SpotObject(ISpotModel* spot) const {
    if (!spot) return nullptr;
    for (const auto& module : blocksController().modules())
        if (auto* space = dynamic_cast<SpaceModule*>(module.get())) return HostObjectValue(space->GetSpot(*spot));
    return nullptr;
}

// Replaces the whole set of fields instead of updating single ones, so a field that belongs to
// some events alone, such as `otherSpot`, does not survive into the next event.
void EventModule::ResetEventParameters() {
    parameters_ = {{"eventType", EventTypeName(BlocksEvents::Unknown)},
                   {"spot", nullptr},
                   {"position", ToScript(Vector3(0.0f))}};
}

// Collision data decides the type: when `collision` is given, `event` is ignored, so Click passed
// with collision data is still reported as a collision.
void EventModule::SetEventParameters(BlocksEvents event, ISpotModel* spot, const CollisionData* collision) {
    // Has to come first, as it would wipe the fields set below. After a collision, a click then
    // starts without the old `otherSpot`.
    ResetEventParameters();
    parameters_["eventType"] = EventTypeName(collision ? BlocksEvents::Collision : event);
    parameters_["spot"] = SpotObject(spot);
    // For other events the field is absent, not null. A null value means a collision without
    // another spot, which the documentation describes as the floor.
    if (collision) parameters_["otherSpot"] = SpotObject(collision->other);
}

namespace {
using namespace docs;

// Shortens the parameter entries below. They are marked as read, and carry no block flags unless
// the caller passes some.
std::shared_ptr<BDParam> Param(const char* version, const char* name, const char* description, BDType type,
                               BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDParam>(version, name, description, type, BDAttribute::Read, blockly);
}
// For a parameter whose type is a script class: the explicit std::string hands BDParam a class
// name in place of a BDType.
std::shared_ptr<BDParam> ClassParam(const char* version, const char* name, const char* description,
                                    const char* className) {
    return std::make_shared<BDParam>(version, name, description, std::string(className));
}
// Used for setTimeout and setInterval, which return a handle that a script may leave unused. The
// clear functions return nothing and do without it.
constexpr auto kStatementIgnoringOutput = BDBlocklyFlags::StatementConnector | BDBlocklyFlags::IgnoreStatementOutput;
}  // namespace

// Describes the one function that Register maps; a renamed `log` has to be changed in both places.
docs::BDModule DebugModule::GetDocumentation() {
    return BDModule("0.1.1", "Debug module", "All debug related functions and constants.",
                    {std::make_shared<BDFunc>(
                        "0.1.1", "log", BDType::None, "Log any data to the debug log.",
                        std::vector{Param("0.1.1", "message", "Object to write as string to the log.", BDType::Object)})});
}

docs::BDModule TimeModule::GetDocumentation() {
    // Builds the entries of clearTimeout and clearInterval, which differ only in their texts. The
    // handle is a BigInt, like the result documented for the two set functions.
    const auto clear = [](const char* name, const char* description, const char* parameter, const char* text) {
        return std::make_shared<BDFunc>("0.2.2", name, BDType::None, description,
                                        std::vector{Param("0.2.2", parameter, text, BDType::BigInt)});
    };
    std::vector<DocPtr> triggerTypes;
    // The values in these texts repeat the numbers that Register passes to ConstantObjectScript:
    // momentary 0, always 1, custom 2. Change both together.
    const std::pair<const char*, const char*> constants[] = {
        {"momentary", "Trigger fires once at exact set time. (value 0, default)"},
        {"always", "Trigger fires once when time has passed set time. (value 1)"},
        {"custom", "Trigger fires once when time is between the set time and the given range. (value 2)"},
    };
    for (const auto& [name, text] : constants)
        triggerTypes.push_back(std::make_shared<BDVar>("1.4.3", name, BDType::Enum, text, BDAttribute::Read, true));
    return BDModule(
        "0.1.1", "Time module", "All time related functions and constants.",
        {std::make_shared<BDFunc>(
             "0.2.2", "setTimeout", BDType::BigInt,
             "The setTimeout() method sets a timer which executes a function or specified piece of code once the "
             "timer expires. Returns a handle to use with clearTimeout.",
             std::vector{Param("0.1.1", "onTimeout", "Function to call or code to execute.", BDType::Function,
                               BDBlocklyFlags::EventHandler),
                         Param("0.1.1", "delay",
                               "The time, in milliseconds that the timer should wait before the specified function or "
                               "code is executed.",
                               BDType::Number)},
             false, kStatementIgnoringOutput),
         clear("clearTimeout", "The clearTimeout() method clears a timer set with the setTimeout() method.",
               "timeoutHandle", "The ID value returned by setTimeout()."),
         std::make_shared<BDFunc>(
             "0.2.2", "setInterval", BDType::BigInt,
             "The setInterval() method repeatedly calls a function or executes a code snippet, with a fixed time "
             "delay between each call. Returns a handle to use with clearInterval.",
             std::vector{Param("0.1.1", "onInterval", "Function to call or code to execute.", BDType::Function,
                               BDBlocklyFlags::EventHandler),
                         Param("0.1.1", "delay", "Interval in milliseconds.", BDType::Number)},
             false, kStatementIgnoringOutput),
         clear("clearInterval", "The clearInterval() method clears a timer set with the setInterval() method.",
               "intervalHandle", "The ID value returned by setInterval()."),
         std::make_shared<BDObject>(
             "0.1.1", "Time", "Time related class with functions and constants.", true,
             std::vector<DocPtr>{
                 std::make_shared<BDVar>("0.1.1", "deltaTime", BDType::Number,
                                         "The interval in seconds from the last frame to the current one."),
                 std::make_shared<BDVar>("0.1.1", "time", BDType::Number,
                                         "The time in seconds since the start of the application.")}),
         std::make_shared<BDObject>("1.4.3", "TimeTriggerType", "Constants used for setting the timeTriggerType.", true,
                                    triggerTypes)});
}

docs::BDModule NetworkModule::GetDocumentation() {
    // Builds both entries, as `everyone` and `others` take the same single argument: the text of a
    // call, not a function value.
    const auto call = [](const char* name, const char* description) {
        return std::make_shared<BDFunc>(
            "0.1.1", name, BDType::None, description,
            std::vector{Param("0.1.1", "functionName",
                              "Function call as string to invoke (may include parameters else end with '()').",
                              BDType::String)});
    };
    return BDModule("1.3.1", "Network module", "All network related functions and constants.",
                    {std::make_shared<BDObject>(
                        "0.1.1", "Net", "Core network functionality.", true,
                        std::vector<DocPtr>{call("everyone", "Call a function for everyone within the session."),
                                            call("others", "Call a function for all others within the session.")})});
}

docs::BDModule EventModule::GetDocumentation() {
    // Begins with a space because it is appended to a finished sentence in two descriptions.
    const char* usage = " You can use the globally declared Event instance to get information about the event "
                        "triggered or implement a custom event handler to get an instance to this object as a "
                        "parameter.";
    // Passes the class name `Spot` as the type, so the entry refers to the spot object's own
    // documentation.
    const auto spot = [](const char* version, const char* name, const char* description) {
        return std::make_shared<BDVar>(version, name, std::string("Spot"), description);
    };
    // For functions that the script writes and the engine calls, hence the EventHandler flag. The
    // name must equal the one in EventModule::Register, or a script following the documentation
    // would define a handler that is not mapped.
    const auto handler = [](const char* version, const char* name, const char* description,
                            std::shared_ptr<BDParam> parameter) {
        return std::make_shared<BDFunc>(version, name, BDType::None, description, std::vector{std::move(parameter)},
                                        false, BDBlocklyFlags::EventHandler);
    };
    // CollisionEvent names Event as its base, so `spot` is listed once. `otherSpot` has an entry
    // for each of two versions; the later one adds the null for the floor, which
    // SetEventParameters produces when the collision has no other spot.
    return BDModule(
        "0.2.3", "Event module", "All event related functions and constants.",
        {std::make_shared<BDObject>("0.2.3", "Event",
                                    std::string("Event related functions and variables of the current event.") + usage,
                                    false,
                                    std::vector<DocPtr>{spot("0.2.3", "spot",
                                                             "Spot object (null if not part of the event context).")},
                                    BDBlocklyFlags::EventHandlerParameter),
         std::make_shared<BDObject>(
             "1.1.0", "CollisionEvent", std::optional<std::string>("Event"),
             std::string("CollisionEvents are triggered when objects with physics enabled, collide.") + usage, false,
             std::vector<DocPtr>{
                 spot("0.3.1", "otherSpot", "Other spot which spot collided with."),
                 spot("1.5.0", "otherSpot",
                      "Other spot or floor (null) which spot collided with. When floor collision events are enabled "
                      "the otherSpot will be null in case of a collision with the floor.")},
             BDBlocklyFlags::EventHandlerParameter),
         handler("0.2.3", "onClick", "Implement this event handler to handle all click events.",
                 ClassParam("0.2.3", "params", "event parameters", "Event")),
         handler("1.2.0", "onCollision",
                 "Implement this event handler in the global init() to handle all collision events. Important: Make "
                 "sure you set enableCollisionEvents on the spot to true (is initially false).",
                 ClassParam("1.1.0", "params", "collision event parameters", "CollisionEvent")),
         handler("1.3.1", "onStateChanged",
                 "Implement this event handler in the global init() to handle all state changed events.",
                 ClassParam("0.2.4", "params", "event parameters", "Event"))});
}

}  // namespace korvan::blocks
