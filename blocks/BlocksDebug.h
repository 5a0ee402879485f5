#pragma once
// Read access for tools (a debugging overlay, an editor) to the scripts' log values and errors.

#include <memory>
#include <vector>

#include "blocks/BlocksException.h"
#include "blocks/ScriptValue.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan::blocks {

struct BlocksDebug {
    // Copies, oldest first.
    static std::vector<ScriptValue> Logs();
    static const rx::ReactiveProperty<ScriptValue>& LastLog();
    static std::vector<std::shared_ptr<const BlocksException>> Exceptions() { return BlocksException::History(); }
    static const rx::ReactiveProperty<std::shared_ptr<const BlocksException>>& LastException() {
        return BlocksException::LastError();
    }
};

}  // namespace korvan::blocks
