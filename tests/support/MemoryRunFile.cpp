/*
 * Fills a CDRK in memory in a fixed order. The header counts and the total float bytes go in
 * first, so that AllocateArrays can size its arrays. Channel names, formulas and time bases
 * follow, then BindSamplePointers runs before each channel's samples are copied into its float
 * block. The lap starts and durations are filled in last.
 */
#include "tests/support/MemoryRunFile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace trov::test {

std::unique_ptr<CDRK> MakeMemoryRunFile(const std::vector<MemoryChannel>& channels,
                                        const std::vector<MemoryLap>& laps, CMatematica* mathEngine)
{
    auto runFile = std::make_unique<CDRK>(nullptr, mathEngine, 8);
    DRK_HEADER& header = runFile->GetHeader();
    size_t floats = 0;
    for (const MemoryChannel& channel : channels)
        floats += channel.samples.size();
    header.channelCount = static_cast<int16_t>(channels.size());
    header.lapCount = static_cast<int16_t>(laps.size());
    // floatSize is in bytes: two channels of 100 samples give 800.
    header.floatSize = static_cast<uint32_t>(floats * sizeof(float));
    if (!runFile->AllocateArrays(FALSE, TRUE))
        throw std::runtime_error("cannot allocate the run file's arrays");
    for (size_t c = 0; c < channels.size(); ++c) {
        DRK_MEASURE* record = runFile->GetMeasureRecord(static_cast<int>(c));
        std::strncpy(record->name, channels[c].name.c_str(), sizeof(record->name));
        std::strncpy(record->formula, channels[c].formula.c_str(), sizeof(record->formula) - 1);
        record->sampleCount = static_cast<uint32_t>(channels[c].samples.size());
        DRK_MEASURE_RT* runtime = runFile->GetMeasureRuntime(static_cast<int>(c));
        runtime->periodMs = channels[c].periodMs;
        runtime->frequencyHz = channels[c].frequencyHz;
    }
    // Samples are copied only after this call, into whatever block GetFloatSamples then returns; a
    // channel without one is skipped.
    runFile->BindSamplePointers(FALSE, TRUE);
    for (size_t c = 0; c < channels.size(); ++c) {
        if (float* samples = runFile->GetFloatSamples(static_cast<int>(c)))
            std::copy(channels[c].samples.begin(), channels[c].samples.end(), samples);
    }
    for (size_t l = 0; l < laps.size(); ++l) {
        DRK_LAP* lap = runFile->GetLapRecord(static_cast<int>(l));
        lap->start = laps[l].start;
        lap->duration = laps[l].duration;
    }
    return runFile;
}

} // namespace trov::test
