// The scripts' shared state from outside: a received state record merged into ours, a received
// call, a code spot's script text, and the state a script leaves, marshalled out of the
// interpreter and merged.

#include <cstdlib>

#include "blocks/BlocksCode.h"
#include "blocks/BlocksEngine.h"
#include "blocks/BlocksState.h"
#include "blocks/Interpreter.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan::blocks;
    const auto text = korvan::fuzz::Text(data, size);
    const BlocksStateManager manager;

    BlocksState own;
    manager.UpdateState(own, ScriptValue::parse(R"({"a": 1, "p": {"x": 1}})"));
    const auto before = own.timestamps;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) {
        try {
            const BlocksState foreign = BlocksState::FromJson(json);
            const auto merged = manager.UpdateState(own, foreign);
            // A merge never drops a field and never moves a time stamp back.
            if (!merged.is_null() && (!merged.contains("a") || !merged.contains("p"))) std::abort();
            for (const auto& [field, time] : before)
                if (own.timestamps.at(field) < time) std::abort();
        } catch (const std::invalid_argument&) {
        }
    }
    if (const auto call = RemoteCall::Parse(text))
        if (call->function.empty()) std::abort();
    try {
        BlocksCode::Read(text);
    } catch (const std::invalid_argument&) {
    }

    Interpreter::Settings settings;
    settings.clock = [] { return 0.0; };
    Interpreter interpreter(settings);
    try {
        interpreter.Execute(text);
        BlocksState scripted;
        manager.UpdateState(scripted, interpreter.GetGlobal("state"));
    } catch (const std::exception&) {
    }
    return 0;
}
