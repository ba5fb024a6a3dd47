/*
 * Counts the CPUs in this process's affinity mask, or else the machine's hardware threads.
 */
#include "platform/core/Processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform::core {

size_t UsableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<size_t>(CPU_COUNT(&allowed));
    // hardware_concurrency may report 0, so the result is never below 1.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace platform::core
