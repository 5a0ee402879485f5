/*
 * Counts the processors in the calling thread's Linux affinity mask, falling back to the hardware
 * count.
 */
#include "platform/engine/Processors.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace korvan::engine {

unsigned UsableProcessors() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1u, static_cast<unsigned>(CPU_COUNT(&set)));
#endif
    // hardware_concurrency() may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace korvan::engine
