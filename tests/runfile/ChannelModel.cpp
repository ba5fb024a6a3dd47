/*
 * Fills a CDRK-derived model in memory without reading a file. Build works out the header counts
 * and byte sizes from the logged and math channel lists, allocates the record arrays from those
 * counts, and fills each channel record and its runtime period and frequency from the rate code.
 * It then binds the sample buffers, copies the logged raw samples in, and lays the laps end to
 * end. Each step uses what the one before it set, so the order of these calls cannot be changed.
 */
#include "tests/runfile/ChannelModel.h"

#include "channels/CConversioneSensori.h"

#include <algorithm>
#include <cstring>

namespace trov::test {

void ChannelModel::Build(const std::vector<ModelChannel>& logged, const std::vector<ModelChannel>& math,
                         const std::vector<uint32_t>& lapDurations, int version)
{
    std::vector<ModelChannel> all = logged;
    all.insert(all.end(), math.begin(), math.end());
    // rawCount counts logged samples only, while floatCount counts every channel: logged ones by
    // their raw size and math ones by mathSampleCount. For example, logged channels of 10 and 20
    // samples plus one math channel of 5 give rawCount 30 and floatCount 35.
    uint32_t rawCount = 0;
    uint32_t floatCount = 0;
    for (const ModelChannel& c : logged)
        rawCount += static_cast<uint32_t>(c.raw.size());
    for (size_t i = 0; i < all.size(); ++i)
        floatCount += i < logged.size() ? static_cast<uint32_t>(all[i].raw.size()) : all[i].mathSampleCount;
    DRK_HEADER& header = GetHeader();
    header.version = static_cast<uint16_t>(version);
    header.channelCount = static_cast<int16_t>(all.size());
    header.loggedCount = static_cast<int16_t>(logged.size());
    header.mathCount = static_cast<int16_t>(math.size());
    header.lapCount = static_cast<int16_t>(lapDurations.size());
    // Each raw sample is a 2-byte uint16_t and each float sample is 4 bytes, so the example above
    // gives 60 and 140 bytes.
    header.rawSize = 2 * rawCount;
    header.floatSize = 4 * floatCount;
    header.speedChannel = -1;
    // The arrays are sized from the header counts just set, so those counts have to be written
    // first.
    AllocateArrays(TRUE, TRUE);
    for (size_t i = 0; i < all.size(); ++i) {
        DRK_MEASURE* record = GetMeasureRecord(static_cast<int>(i));
        record->sensorCode = all[i].sensorCode;
        record->rateCode = all[i].rateCode;
        record->category = all[i].category;
        record->gain = 1.0f;
        record->sampleCount = i < logged.size() ? static_cast<uint32_t>(all[i].raw.size()) : all[i].mathSampleCount;
        // The unit text is cut to the size of the record's field.
        std::memcpy(record->unit, all[i].unit.data(), std::min(all[i].unit.size(), sizeof(record->unit)));
        DRK_MEASURE_RT* runtime = GetMeasureRuntime(static_cast<int>(i));
        // The rate code is the only input: the period and the frequency are both derived from it
        // into the runtime record.
        SamplingCodeToPeriod(static_cast<SHORT>(record->rateCode), &runtime->periodMs);
        SamplingCodeToHz(static_cast<SHORT>(record->rateCode), &runtime->frequencyHz);
    }
    // Runs only after every record holds its sampleCount. The copy below writes through
    // GetRawSamples, so it has to follow this call.
    BindSamplePointers(TRUE, TRUE);
    for (size_t i = 0; i < logged.size(); ++i)
        std::copy(logged[i].raw.begin(), logged[i].raw.end(), GetRawSamples(static_cast<int>(i)));
    // The laps follow one another with no gaps: durations {3000, 2500} give starts 0 and 3000.
    uint32_t start = 0;
    for (size_t l = 0; l < lapDurations.size(); ++l) {
        DRK_LAP* lap = GetLapRecord(static_cast<int>(l));
        lap->start = start;
        lap->duration = lapDurations[l];
        // time2 is given the same value as duration.
        lap->time2 = lapDurations[l];
        lap->included = 1;
        lap->kind = 1;
        lap->runId = 1;
        // Lap numbers start at 1.
        lap->lapNumber = static_cast<int16_t>(l + 1);
        start += lapDurations[l];
    }
}

} // namespace trov::test
