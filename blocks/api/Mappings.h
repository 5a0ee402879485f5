#pragma once
// The records a script module hands an engine when it loads: publish a function, an object or a
// type under a global name, run a script text, or treat a global function as an event handler.

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "blocks/BlocksEvents.h"
#include "blocks/Interpreter.h"

namespace korvan::blocks {

struct FuncMap {
    std::string javascriptKeyword;
    HostFunction callback;
};
struct ClassMap {
    std::string javascriptObjectName;
    std::shared_ptr<IBlocksAPIObject> classObject;
};
// A host type: `new Name(...)` and `Name(...)` call the constructor, whose result is the new value;
// the statics are members of the type.
struct TypeMap {
    std::string javascriptObjectName;
    HostFunction constructor;
    std::vector<std::pair<std::string, HostFunction>> statics;
};
struct ExecutionMap {
    std::string javascript;
};
struct EventHandlerMap {
    BlocksEvents blocksEvent = BlocksEvents::Unknown;
    std::string javascriptFunction;
};

using Mapping = std::variant<FuncMap, ClassMap, TypeMap, ExecutionMap, EventHandlerMap>;

}  // namespace korvan::blocks
