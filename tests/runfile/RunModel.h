#pragma once
// A version-600 run-file model built in memory with runs: channels with their time bases and float
// samples, laps with run ids, lap times and split markers, and run records; marked opened with the
// runs' fastest laps found, the state a full open leaves. Tests make the run collection over it.

#include "runfile/CDRK.h"

#include <array>
#include <string>
#include <vector>

namespace trov::test {

struct RunModelChannel
{
    std::string name;
    int16_t periodMs = 10;
    int16_t frequencyHz = 100;
    uint16_t sensorCode = 0;
    uint16_t category = 0;
    float param0 = 0.0f;
    std::vector<float> samples;
};

struct RunModelLap
{
    uint32_t duration = 0;
    int16_t runId = 1;
    int16_t included = 1;
    uint32_t time2 = 0;                       // 0: the duration
    std::array<uint32_t, 10> splits{};
};

class RunModel : public CDRK
{
public:
    // Logged channels only; laps follow each other from time 0 and are numbered from 1 in their run.
    RunModel(const std::vector<RunModelChannel>& channels, const std::vector<RunModelLap>& laps,
             const std::vector<DRK_RUN>& runs, int speedChannel = -1, uint32_t modelCode = 0);
    using CDRK::SetOpened;
};

// A run record with the run id and the time-slip marks (ms from the run start).
DRK_RUN RunRecord(int16_t runId, int32_t runStart = 0, std::array<int32_t, 5> marks = {});

} // namespace trov::test
