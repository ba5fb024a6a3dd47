#include "bench/BenchRunFiles.h"

#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace trov::bench {

namespace {

constexpr uint16_t RATE_1_KHZ = 8;
constexpr uint32_t TEN_MINUTES_MS = 600'000;
constexpr uint16_t LINEAR_SENSOR_CODE = 999;

std::string WriteTenMinuteFile(const trov::test::TempFolder& folder, TenMinuteRuns runs)
{
    trov::test::RunFileContent content = trov::test::SampleRunFile(DRK_VERSION_600);
    content.channels.clear();
    uint32_t state = 12345;
    for (int c = 0; c < TEN_MINUTE_CHANNELS; ++c) {
        trov::test::RunFileChannel channel;
        channel.name = "Channel " + std::to_string(c);
        channel.sensorCode = LINEAR_SENSOR_CODE;
        channel.rateCode = RATE_1_KHZ;
        channel.params[0] = 0.0f;
        channel.params[1] = 100.0f;
        channel.rawSamples.resize(TEN_MINUTES_MS);
        for (uint16_t& sample : channel.rawSamples) {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<uint16_t>(state >> 16);
        }
        content.channels.push_back(std::move(channel));
    }
    if (runs == TenMinuteRuns::One) {
        content.laps = {{.duration = TEN_MINUTES_MS / 2}, {.duration = TEN_MINUTES_MS / 2}};
        content.runs.resize(1);
        content.runs[0].runId = 1;
    } else {
        content.channels[1].category = DRK_CATEGORY_SPEED;
        content.speedChannel = 1;
        content.laps = {{.duration = TEN_MINUTES_MS / 2, .runId = 1}, {.duration = TEN_MINUTES_MS / 2, .runId = 2}};
        content.runs.assign(2, DRK_RUN{});
        content.runs[0].runId = 1;
        content.runs[1].runId = 2;
    }
    const std::string file = folder / (runs == TenMinuteRuns::One ? "TenMinutes.drk" : "TenMinutesTwoRuns.drk");
    const std::vector<uint8_t> bytes = trov::test::BuildRunFile(content);
    if (!platform::core::WriteFileAtomically(file, trov::test::AsText(bytes)))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return file;
}

} // namespace

const std::string& TenMinuteFile(TenMinuteRuns runs)
{
    static trov::test::TempFolder folder;
    static const std::string one = WriteTenMinuteFile(folder, TenMinuteRuns::One);
    if (runs == TenMinuteRuns::One)
        return one;
    static const std::string two = WriteTenMinuteFile(folder, TenMinuteRuns::Two);
    return two;
}

namespace {

// The file's bytes into the buffer given, resized to the file's length, in one read.
void ReadInto(const std::string& path, std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return;
    if (bytes.size() != file.GetLength())
        bytes.assign(static_cast<size_t>(file.GetLength()), 0);
    volatile UINT read = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    (void)read;
}

template <class Work>
double BestOfThree(const Work& work)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

double FreshReadSeconds(const std::string& path)
{
    return BestOfThree([&] {
        std::vector<BYTE> bytes;
        ReadInto(path, bytes);
    });
}

double WarmReadSeconds(const std::string& path)
{
    std::vector<BYTE> bytes;
    ReadInto(path, bytes);
    return BestOfThree([&] { ReadInto(path, bytes); });
}

double ProcessStatusBytes(const char* name)
{
    std::string status;
    platform::core::ReadWholeFile("/proc/self/status", status);
    const size_t at = status.find(name);
    return at == std::string::npos ? 0.0 : std::strtod(status.c_str() + at + std::strlen(name), nullptr) * 1024.0;
}

} // namespace trov::bench
