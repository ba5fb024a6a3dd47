/*
 * Builds a version-600 model in memory without opening any file. The header counts are set first,
 * because AllocateArrays sizes the record arrays from them. Channel records are then filled,
 * sample pointers bound and float samples copied in. Laps are laid end to end and the run records
 * copied. Lap distances are built, the model is marked opened, and the best run times are found
 * last.
 */
#include "tests/runfile/RunModel.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace trov::test {

RunModel::RunModel(const std::vector<RunModelChannel>& channels, const std::vector<RunModelLap>& laps,
                   const std::vector<DRK_RUN>& runs, int speedChannel, uint32_t modelCode) :
    CDRK(nullptr, nullptr, DRK_DEFAULT_SEGMENTS)
{
    DRK_HEADER& header = GetHeader();
    header.version = DRK_VERSION_600;
    size_t floats = 0;
    for (const RunModelChannel& channel : channels)
        floats += channel.samples.size();
    header.channelCount = static_cast<int16_t>(channels.size());
    header.loggedCount = static_cast<int16_t>(channels.size());
    header.lapCount = static_cast<int16_t>(laps.size());
    // The total float area across all channels: for example, 30 and 60 samples give 90 floats, or
    // 360 bytes.
    header.floatSize = static_cast<uint32_t>(floats * sizeof(float));
    header.speedChannel = static_cast<int16_t>(speedChannel);
    GetFileInfo().runCount = static_cast<uint16_t>(runs.size());
    GetDevice().modelCode = modelCode;
    if (!AllocateArrays(FALSE, TRUE))
        throw std::runtime_error("cannot allocate the run file's arrays");
    for (size_t c = 0; c < channels.size(); ++c) {
        // Each record's sampleCount is set here, before BindSamplePointers runs below.
        DRK_MEASURE* record = GetMeasureRecord(static_cast<int>(c));
        std::strncpy(record->name, channels[c].name.c_str(), sizeof(record->name));
        record->sampleCount = static_cast<uint32_t>(channels[c].samples.size());
        record->sensorCode = channels[c].sensorCode;
        record->category = channels[c].category;
        record->params[0] = channels[c].param0;
        DRK_MEASURE_RT* runtime = GetMeasureRuntime(static_cast<int>(c));
        runtime->periodMs = channels[c].periodMs;
        runtime->frequencyHz = channels[c].frequencyHz;
    }
    BindSamplePointers(FALSE, TRUE);
    for (size_t c = 0; c < channels.size(); ++c) {
        // Samples are copied only for channels that got a float buffer.
        if (float* samples = GetFloatSamples(static_cast<int>(c)))
            std::copy(channels[c].samples.begin(), channels[c].samples.end(), samples);
    }
    // Each lap starts where the previous one ended; durations of 5000 and 6000 give starts of 0
    // and 5000.
    uint32_t start = 0;
    std::map<int16_t, int16_t> lapsInRun;
    for (size_t l = 0; l < laps.size(); ++l) {
        DRK_LAP* lap = GetLapRecord(static_cast<int>(l));
        lap->start = start;
        lap->duration = laps[l].duration;
        lap->runId = laps[l].runId;
        // Numbering is per run id: laps with run ids 1, 1, 2 are numbered 1, 2, 1.
        lap->lapNumber = ++lapsInRun[laps[l].runId];
        lap->kind = 1;
        lap->included = laps[l].included;
        // A time2 of 0 takes the lap's duration instead.
        lap->time2 = laps[l].time2 != 0 ? laps[l].time2 : laps[l].duration;
        std::copy(laps[l].splits.begin(), laps[l].splits.end(), lap->splits);
        start += laps[l].duration;
    }
    // Called only after every lap's start and duration are set.
    BuildLapDistances(1);
    for (size_t r = 0; r < runs.size(); ++r)
        *GetRunRecord(static_cast<int>(r)) = runs[r];
    SetOpened(1);
    FindBestRunTimes();
}

DRK_RUN RunRecord(int16_t runId, int32_t runStart, std::array<int32_t, 5> marks)
{
    // Value-initialised, so every field not set below is zero; marks[0] to marks[4] fill time0060
    // to time1320 in order.
    DRK_RUN record{};
    record.runId = runId;
    record.runStartTime = runStart;
    record.time0060 = marks[0];
    record.time0330 = marks[1];
    record.time0660 = marks[2];
    record.time1000 = marks[3];
    record.time1320 = marks[4];
    return record;
}

} // namespace trov::test
