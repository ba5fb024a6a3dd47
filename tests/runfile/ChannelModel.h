#pragma once
// A run-file model set up in memory the way a reader leaves it: header counts, channel records
// with their rate codes, both sample buffers bound, and laps; raw samples filled by the test.

#include "runfile/CDRK.h"

#include <string>
#include <vector>

namespace trov::test {

struct ModelChannel
{
    uint16_t sensorCode = 0;
    uint16_t rateCode = 2;              // 10 Hz
    uint16_t category = 0;
    std::vector<uint16_t> raw;          // logged channels
    uint32_t mathSampleCount = 0;       // math channels
    std::string unit;
};

class ChannelModel : public CDRK
{
public:
    explicit ChannelModel(CConversioneSensori* converter = nullptr) : CDRK(converter, nullptr, DRK_DEFAULT_SEGMENTS) {}
    // Logged channels first, then math channels; laps as durations from the start of the file.
    void Build(const std::vector<ModelChannel>& logged, const std::vector<ModelChannel>& math,
               const std::vector<uint32_t>& lapDurations, int version = DRK_VERSION_600);
    using CDRK::SetOpened;
};

} // namespace trov::test
