#pragma once
// Writes run files of versions 100/200/320, 400/450/451, 550 and 600 from a description, byte for
// byte in their stored layouts, with the length fields and the version-600 block byte sums filled.
// Tests damage the bytes afterwards where they need a broken file.

#include "runfile/DrkRecords.h"
#include "runfile/DrkRun.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trov::test {

struct RunFileChannel
{
    std::string name;
    uint16_t sensorCode = 0;
    uint16_t rateCode = 2;              // 10 Hz
    std::string unit;                   // at most 10 bytes
    uint16_t category = 0;
    float params[5] = {};
    float plotMin = 0, plotMax = 0;     // the graphs' scale, in the converted unit
    bool math = false;
    std::string formula;                // math channels
    uint32_t mathSampleCount = 0;       // math channels keep no samples, only their count
    int16_t mathKind = 0;               // math channels: 0 a formula, 1..5 predefined (1 shaft speed, 4 acceleration)
    std::vector<uint16_t> rawSamples;   // logged channels, versions 400 and up
    std::vector<float> floatSamples;    // every channel, versions 100 to 320
};

struct RunFileLap
{
    uint32_t duration = 0;
    int16_t runId = 1;
    int16_t lapNumber = 0;              // 0: numbered from 1 within its run
    BYTE kind = 1;
    int16_t included = 1;
    uint32_t time2 = 0;                 // 0: the duration
    std::vector<uint32_t> splits;       // at most 10: ms from the lap start to each marker
};

struct RunFileContent
{
    int version = DRK_VERSION_600;
    std::string testDate = "14-12-26 10:30:00";
    DRK_DESCRIPTION description{};
    std::vector<RunFileChannel> channels; // logged channels first, then math channels
    std::vector<RunFileLap> laps;
    std::vector<DRK_RUN> runs;           // version 600
    std::vector<DRK_CC> ccRecords;       // version 600
    int16_t speedChannel = -1;
    BYTE loggerFamily = 0;
    uint32_t deviceModel = 0;            // version 600
    std::vector<uint8_t> loggerData;     // version 550: the logger data after the data offset
};

// The bytes of the file.
std::vector<uint8_t> BuildRunFile(const RunFileContent& content);

// The same bytes seen as text, for the file writers that take text.
inline std::string_view AsText(const std::vector<uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A small file of the version: two logged channels (one of them speed), one math channel, three
// laps in two runs with their run records (version 600), and one CC record (version 600).
RunFileContent SampleRunFile(int version);

// Sum of the bytes, each 0..255, wrapping at 32 bits.
uint32_t ByteSum(const void* data, size_t size);

} // namespace trov::test
