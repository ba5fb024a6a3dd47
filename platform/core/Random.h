#pragma once
// The random-number seam: the program draws its random numbers here, never from the C library,
// so that a test that seeds it gets the same numbers on every run and machine.

namespace platform::core {

constexpr int RANDOM_MAX = 0x7FFF;

// The next number in 0..RANDOM_MAX.
int Random();
// Starts the sequence again from a seed (the start-up seeds it from the clock seam).
void SeedRandom(unsigned int seed);

} // namespace platform::core
