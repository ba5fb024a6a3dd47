#pragma once
// A run-file model built in memory: channels with their names, time bases, float samples and
// formulas, and laps, without reading or writing a file.

#include "runfile/CDRK.h"

#include <memory>
#include <string>
#include <vector>

namespace trov::test {

struct MemoryChannel
{
    std::string name;
    int16_t periodMs = 10;
    int16_t frequencyHz = 100;
    std::vector<float> samples;
    std::string formula; // math channels
};

struct MemoryLap
{
    uint32_t start = 0;
    uint32_t duration = 0;
};

// The model holds the channels in order, the float samples bound per channel, and the laps.
std::unique_ptr<CDRK> MakeMemoryRunFile(const std::vector<MemoryChannel>& channels,
                                        const std::vector<MemoryLap>& laps,
                                        CMatematica* mathEngine = nullptr);

} // namespace trov::test
