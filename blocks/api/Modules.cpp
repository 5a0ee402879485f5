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

}  // namespace korvan::blocks
