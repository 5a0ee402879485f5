#pragma once
// The script modules the scripting core needs: `log` (Debug), the timers (Time), calls to the other
// members of a group (Network) and the event parameters and handler names (Event).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlocksEngine.h"
#include "blocks/api/BlocksAPIBaseModule.h"
#include "blocks/api/documentation/Documentation.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::blocks {

// `log(value)`: writes the value to the log and keeps the newest 100 values process-wide.
class DebugModule final : public BlocksAPIBaseModule {
public:
    static docs::BDModule GetDocumentation();
    static constexpr size_t maxHistoryLength = 100;
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override;

    static std::vector<ScriptValue> History();
    static const rx::ReactiveProperty<ScriptValue>& LastLog();
    static void Add(const ScriptValue& value);
    // How many values were ever logged: with History, what was logged since an earlier count.
    static uint64_t TotalLogged();
};

// setTimeout, clearTimeout, setInterval, clearInterval, for the current engine.
class TimeModule final : public BlocksAPIBaseModule {
public:
    static docs::BDModule GetDocumentation();
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override;
};

// `Net.others(call)` queues a call for the other members; `Net.everyone(call)` runs it here at
// once and queues it.
class NetworkModule final : public BlocksAPIBaseModule {
public:
    static docs::BDModule GetDocumentation();
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override;
};

// The parameters of the event being run, handed to custom handlers, and the handler names.
class EventModule final : public BlocksAPIBaseModule {
public:
    static docs::BDModule GetDocumentation();
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override;

    void ResetEventParameters();
    void SetEventParameters(BlocksEvents event, ISpotModel* spot, const CollisionData* collision);
    // {eventType, spot, position: Vector3 zero}, and for a collision otherSpot (null for the floor).
    // The spots are the Space module's spot objects; null for none or one the module does not know.
    const ScriptValue& CurrentParameters() const { return parameters_; }
    // The Space module's script object of a spot as a value, or null.
    ScriptValue SpotObject(ISpotModel* spot) const;

private:
    ScriptValue parameters_;
};

}  // namespace korvan::blocks
