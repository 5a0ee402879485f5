/*
 * Hands tools the script log values that DebugModule keeps, as history and latest value.
 */
#include "blocks/BlocksDebug.h"

#include "blocks/api/Modules.h"

namespace korvan::blocks {

std::vector<ScriptValue> BlocksDebug::Logs() { return DebugModule::History(); }
const rx::ReactiveProperty<ScriptValue>& BlocksDebug::LastLog() { return DebugModule::LastLog(); }

}  // namespace korvan::blocks
