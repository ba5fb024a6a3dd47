#pragma once
// Repeatable test signals whose values are exact in single precision, so that reference values
// computed elsewhere (numpy, scipy) start from the very same samples.

#include <cstddef>
#include <vector>

namespace trov::test {

// Sample k = ((k x multiplier) mod modulus - offset) / divisor.
std::vector<float> ModularSignal(size_t count, int multiplier = 7919, int modulus = 97,
                                 int offset = 48, float divisor = 16.0f);

} // namespace trov::test
