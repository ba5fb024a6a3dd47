/*
 * Computes ModularSignal: k times the multiplier, reduced modulo the modulus, shifted down by the
 * offset and divided by the divisor.
 */
#include "tests/support/TestSignals.h"

namespace trov::test {

std::vector<float> ModularSignal(size_t count, int multiplier, int modulus, int offset,
                                 float divisor)
{
    std::vector<float> signal(count);
    for (size_t k = 0; k < count; ++k) {
        // long long keeps k × multiplier from overflowing int. With the defaults, k = 3 gives
        // 23757 mod 97 = 89, minus 48 = 41, divided by 16 = 2.5625.
        const long long value = static_cast<long long>(k) * multiplier % modulus - offset;
        signal[k] = static_cast<float>(value) / divisor;
    }
    return signal;
}

} // namespace trov::test
