#include "platform/core/Random.h"

#include <cstdint>

namespace platform::core {

namespace {
// The linear congruential generator of the C standard's example: small, portable, repeatable.
uint32_t g_state = 1;
} // namespace

int Random()
{
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state / 65536u) % 32768u);
}

void SeedRandom(unsigned int seed)
{
    g_state = seed;
}

} // namespace platform::core
