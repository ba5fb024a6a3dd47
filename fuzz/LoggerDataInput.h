#pragma once
// The compact input of the logger-data fuzz target: a few setup choices followed by the data
// stream. A whole setup area is 64 KB, far more than a fuzzer mutates well, so the target builds
// it from these bytes.

#include <cstddef>

namespace logger_fuzz {

constexpr size_t FAMILY = 0;            // logger family code
constexpr size_t LAYOUT = 1;            // bit 0: extended layout, bit 1: old layout
constexpr size_t CATEGORIES = 2;        // channels 0..3
constexpr size_t SAMPLING_CODES = 6;    // channels 0..3
constexpr size_t EXTRA_CATEGORIES = 10; // channels 32..35
constexpr size_t SCAN_LIST = 14;        // 32 entries
constexpr size_t SCAN_ENTRIES = 32;
constexpr size_t STREAM = SCAN_LIST + SCAN_ENTRIES;

} // namespace logger_fuzz
