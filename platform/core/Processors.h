#pragma once
// How many processors this process may run on.

#include <cstddef>

namespace platform::core {

// The processors this process may run on, which is fewer than the machine's when it is pinned: a
// thread more than that only waits its turn.
size_t UsableProcessors();

}  // namespace platform::core
