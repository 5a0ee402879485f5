#pragma once
// How a captured space or spot state is applied.

namespace korvan {

struct SetStateOptions {
    // Time-based content adds the time that passed since the state arrived.
    bool UseCorrectedTimes = false;
};

}  // namespace korvan
