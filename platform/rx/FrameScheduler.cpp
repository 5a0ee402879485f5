/*
 * Holds one process-wide scheduler pointer without owning or locking it, so whoever installs a
 * scheduler must clear it before destroying it.
 */
#include "platform/rx/FrameScheduler.h"

#include <stdexcept>

namespace korvan::rx {
namespace {
IFrameScheduler* current = nullptr;
}

IFrameScheduler& MainThread() {
    if (!current) throw std::logic_error("no main-thread scheduler installed");
    return *current;
}

void SetMainThread(IFrameScheduler* scheduler) { current = scheduler; }

bool HasMainThread() { return current != nullptr; }

}  // namespace korvan::rx
