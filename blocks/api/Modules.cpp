#include "blocks/api/Modules.h"

#include <cmath>
#include <deque>

#include "blocks/BlocksDebug.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/Log.h"

namespace korvan::blocks {

namespace {
struct LogHistory {
    std::deque<ScriptValue> entries;
    rx::ReactiveProperty<ScriptValue> last{nullptr};
    uint64_t total = 0;
};
LogHistory& TheLogHistory() {
    static auto* history = new LogHistory();  // process-wide, outlives static destruction
    return *history;
}

BlocksEngine& Current(const BlocksAPIBaseModule& module) {
    auto* engine = module.engine();
    if (!engine) throw std::logic_error("A script function was called outside a script run");
    return *engine;
}

int32_t Milliseconds(const HostCall& call, int index) {
    const double value = call.Number(index);
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}
}  // namespace

std::vector<ScriptValue> DebugModule::History() {
    const auto& entries = TheLogHistory().entries;
    return {entries.begin(), entries.end()};
}

const rx::ReactiveProperty<ScriptValue>& DebugModule::LastLog() { return TheLogHistory().last; }

void DebugModule::Add(const ScriptValue& value) {
    auto& history = TheLogHistory();
    history.last.SetValue(value);
    history.entries.push_back(value);
    ++history.total;
    while (history.entries.size() > maxHistoryLength) history.entries.pop_front();
}

uint64_t DebugModule::TotalLogged() { return TheLogHistory().total; }

std::vector<Mapping> DebugModule::Register() {
    return {FuncMap{"log", [](HostCall& call) {
                        const ScriptValue value = call.Value(0);
                        Add(value);
                        Log::Info("[Blocks] {}", value.is_string() ? value.get<std::string>() : value.dump());
                    }}};
}

std::vector<Mapping> TimeModule::Register() {
    auto intervals = [this] { return moduleManager().blocksIntervalManager(); };
    auto clear = [intervals](HostCall& call) { intervals()->Destroy(Milliseconds(call, 0)); };
    return {
        FuncMap{"setTimeout",
                [this, intervals](HostCall& call) {
                    auto callback = call.Function(0);
                    if (!callback) throw ScriptThrow("setTimeout needs a function");
                    call.ReturnNumber(intervals()->CreateDelayedAndRunOnce(&Current(*this), std::move(callback),
                                                                           Milliseconds(call, 1) * 0.001f));
                }},
        FuncMap{"clearTimeout", clear},
        FuncMap{"setInterval",
                [this, intervals](HostCall& call) {
                    auto callback = call.Function(0);
                    if (!callback) throw ScriptThrow("setInterval needs a function");
                    call.ReturnNumber(
                        intervals()->Create(&Current(*this), std::move(callback), Milliseconds(call, 1) * 0.001f));
                }},
        FuncMap{"clearInterval", clear},
    };
}

namespace {
class NetObject final : public IBlocksAPIObject {
public:
    explicit NetObject(const BlocksAPIBaseModule& module) : module_(module) {}
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        // Captures the module, which outlives the engines, not this record-made object.
        const auto queue = [module = &module_](HostCall& call, bool here) {
            const std::string text = call.String(0);
            if (!RemoteCall::Parse(text))
                throw ScriptThrow("Net takes a call of a global function with literal arguments, such as f(1, \"a\")");
            auto& engine = Current(*module);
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

std::vector<Mapping> EventModule::Register() {
    return {EventHandlerMap{BlocksEvents::Click, "onClick"},
            EventHandlerMap{BlocksEvents::StateChanged, "onStateChanged"},
            EventHandlerMap{BlocksEvents::Collision, "onCollision"}};
}

ScriptValue EventModule::SpotObject(ISpotModel* spot) {
    if (!spot) return nullptr;
    ScriptValue object = ScriptValue::object();
    object["uuid"] = spot->Uuid().ToString();
    const auto response = spot->AbstractResponse();
    object["name"] = response ? response->Name : std::string();
    return object;
}

void EventModule::ResetEventParameters() {
    parameters_ = {{"type", EventTypeName(BlocksEvents::Unknown)},
                   {"spot", nullptr},
                   {"position", {{"x", 0}, {"y", 0}, {"z", 0}}}};
}

void EventModule::SetEventParameters(BlocksEvents event, ISpotModel* spot, const CollisionData* collision) {
    ResetEventParameters();
    parameters_["type"] = EventTypeName(event);
    parameters_["spot"] = SpotObject(spot);
    if (collision) {
        parameters_["other"] = SpotObject(collision->other);
        parameters_["isTrigger"] = collision->isTrigger;
    }
}


namespace {
using namespace docs;
constexpr const char* kSince = "1.0.0";
std::shared_ptr<BDParam> Param(const char* name, const char* description, BDType type,
                               BDBlocklyFlags blockly = BDBlocklyFlags::None) {
    return std::make_shared<BDParam>(kSince, name, description, type, BDAttribute::Read, blockly);
}
}  // namespace

docs::BDModule DebugModule::GetDocumentation() {
    return BDModule(kSince, "DebugModule", "Writing values to the log.",
                    {std::make_shared<BDFunc>(kSince, "log", BDType::None, "Writes a value to the log.",
                                              std::vector{Param("value", "What to write.", BDType::Object)}, true,
                                              BDBlocklyFlags::StatementConnector)});
}

docs::BDModule TimeModule::GetDocumentation() {
    const auto callback = [] {
        return Param("callback", "The function to run.", BDType::Function, BDBlocklyFlags::EventHandler);
    };
    const auto clear = [](const char* name) {
        return std::make_shared<BDFunc>(kSince, name, BDType::None, "Stops a timer; an unknown handle is ignored.",
                                        std::vector{Param("handle", "The timer's handle.", BDType::BigInt)}, true,
                                        BDBlocklyFlags::StatementConnector);
    };
    const auto flags = BDBlocklyFlags::StatementConnector | BDBlocklyFlags::IgnoreStatementOutput;
    return BDModule(
        kSince, "TimeModule", "Timers; an engine may own 19 at a time.",
        {std::make_shared<BDFunc>(kSince, "setTimeout", BDType::BigInt, "Runs the function once after the delay.",
                                  std::vector{callback(), Param("delay", "Milliseconds.", BDType::Number)}, true, flags),
         clear("clearTimeout"),
         std::make_shared<BDFunc>(kSince, "setInterval", BDType::BigInt,
                                  "Runs the function on the next frame and then every interval.",
                                  std::vector{callback(), Param("interval", "Milliseconds.", BDType::Number)}, true,
                                  flags),
         clear("clearInterval")});
}

docs::BDModule NetworkModule::GetDocumentation() {
    const auto call = [](const char* name, const char* description) {
        return std::make_shared<BDFunc>(
            kSince, name, BDType::None, description,
            std::vector{Param("call", "A call of a global function with literal arguments, such as f(1, \"a\").",
                              BDType::String)},
            false, BDBlocklyFlags::StatementConnector);
    };
    return BDModule(kSince, "NetworkModule", "Calls to the other members of a group.",
                    {std::make_shared<BDObject>(
                        kSince, "Net", "The members of the group.", true,
                        std::vector<DocPtr>{call("others", "Runs the call at every other member."),
                                            call("everyone", "Runs the call here at once and at every other member.")})});
}

docs::BDModule EventModule::GetDocumentation() {
    const auto handler = [](const char* name, const char* description) {
        return std::make_shared<BDFunc>(
            kSince, name, BDType::None, description,
            std::vector{Param("event", "The event: type, spot, position.", BDType::Object,
                              BDBlocklyFlags::EventHandlerParameter)},
            false, BDBlocklyFlags::EventHandler);
    };
    return BDModule(kSince, "EventModule", "Functions a script declares to handle events of spots.",
                    {handler("onClick", "Called when a spot is clicked."),
                     handler("onStateChanged", "Called for every spot when the shared state changed."),
                     handler("onCollision", "Called when a spot collides.")});
}

}  // namespace korvan::blocks
