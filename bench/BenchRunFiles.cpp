/*
 * Writes the benchmarks' synthetic version-600 run files into one temporary folder that lasts as
 * long as the program, and times raw reads of files. WriteFileOfMinutes builds the 32-channel
 * content with a fixed-seed generator, so each file's samples are the same from run to run. It
 * lays the laps out for one run or two. TenMinuteFile caches the paths it wrote, and FileOfMinutes
 * reuses a file already on disk. The read timers take the best of three whole-file reads, and
 * ProcessStatusBytes parses the process's own memory figures.
 */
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
#include <filesystem>
#include <vector>

namespace trov::bench {

namespace {

constexpr uint16_t RATE_1_KHZ = 8;
constexpr uint32_t MINUTE_MS = 60'000;
constexpr uint16_t LINEAR_SENSOR_CODE = 999;

std::string WriteFileOfMinutes(const trov::test::TempFolder& folder, int minutes, TenMinuteRuns runs)
{
    // At 1 kHz each channel holds one sample per millisecond: 10 minutes give 600,000 samples, and
    // 32 channels of 2-byte samples come to 38.4 MB.
    const uint32_t durationMs = static_cast<uint32_t>(minutes) * MINUTE_MS;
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
        channel.rawSamples.resize(durationMs);
        for (uint16_t& sample : channel.rawSamples) {
            // Linear congruential step from a fixed seed; the top 16 bits of each state become the
            // sample, and the state carries on across channels.
            state = state * 1664525u + 1013904223u;
            sample = static_cast<uint16_t>(state >> 16);
        }
        content.channels.push_back(std::move(channel));
    }
    if (runs == TenMinuteRuns::One) {
        // One run: two equal laps without a run id, 300,000 ms each for 10 minutes.
        content.laps = {{.duration = durationMs / 2}, {.duration = durationMs / 2}};
        content.runs.resize(1);
        content.runs[0].runId = 1;
    } else {
        // Two runs: channel 1 becomes the speed channel, and each half gets its own lap with run
        // id 1 or 2.
        content.channels[1].category = DRK_CATEGORY_SPEED;
        content.speedChannel = 1;
        content.laps = {{.duration = durationMs / 2, .runId = 1}, {.duration = durationMs / 2, .runId = 2}};
        content.runs.assign(2, DRK_RUN{});
        content.runs[0].runId = 1;
        content.runs[1].runId = 2;
    }
    const std::string file =
        folder / (std::to_string(minutes) + (runs == TenMinuteRuns::One ? "Minutes.drk" : "MinutesTwoRuns.drk"));
    const std::vector<uint8_t> bytes = trov::test::BuildRunFile(content);
    if (!platform::core::WriteFileAtomically(file, trov::test::AsText(bytes)))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return file;
}

// Removed when the program ends.
const trov::test::TempFolder& BenchFolder()
{
    static trov::test::TempFolder folder;
    return folder;
}

} // namespace

const std::string& TenMinuteFile(TenMinuteRuns runs)
{
    // Function-local statics write each form once, on first request. Asking for Two also writes
    // One first, because this line runs before the branch.
    static const std::string one = WriteFileOfMinutes(BenchFolder(), 10, TenMinuteRuns::One);
    if (runs == TenMinuteRuns::One)
        return one;
    static const std::string two = WriteFileOfMinutes(BenchFolder(), 10, TenMinuteRuns::Two);
    return two;
}

std::string FileOfMinutes(int minutes)
{
    if (minutes == 10)
        return TenMinuteFile();
    const std::string path = BenchFolder() / (std::to_string(minutes) + "Minutes.drk");
    // A file already in the folder for that minute count is reused; otherwise it is written now.
    return std::filesystem::exists(path) ? path : WriteFileOfMinutes(BenchFolder(), minutes, TenMinuteRuns::One);
}

std::string OneMegabyteRunFileBytes()
{
    constexpr uint32_t SAMPLES = 250'000;
    trov::test::RunFileContent content = trov::test::SampleRunFile(DRK_VERSION_600);
    for (int c = 0; c < 2; ++c) {
        content.channels[static_cast<size_t>(c)].rateCode = RATE_1_KHZ;
        // Two channels of 250,000 constant 2-byte samples make about 1 MB, and the two laps split
        // them into runs of 125,000 samples each.
        content.channels[static_cast<size_t>(c)].rawSamples.assign(SAMPLES, static_cast<uint16_t>(1000 + c));
    }
    content.channels[2].mathSampleCount = SAMPLES;
    content.laps = {{.duration = SAMPLES / 2, .runId = 1, .splits = {}}, {.duration = SAMPLES / 2, .runId = 2, .splits = {}}};
    return std::string(trov::test::AsText(trov::test::BuildRunFile(content)));
}

namespace {

// The file's bytes into the buffer given, resized to the file's length, in one read.
void ReadInto(const std::string& path, std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return;
    // The buffer is reallocated only when its size differs. WarmReadSeconds' reused buffer
    // therefore keeps its pages, while a fresh buffer pays for them during the read.
    if (bytes.size() != file.GetLength())
        bytes.assign(static_cast<size_t>(file.GetLength()), 0);
    volatile UINT read = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    (void)read;
}

template <class Work>
double BestOfThree(const Work& work)
{
    // No read takes anywhere near 1e9 s, so the first pass always sets best.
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
    // This untimed first read sizes the buffer and touches its pages, so the three timed reads all
    // reuse it.
    ReadInto(path, bytes);
    return BestOfThree([&] { ReadInto(path, bytes); });
}

double ProcessStatusBytes(const char* name)
{
    std::string status;
    platform::core::ReadWholeFile("/proc/self/status", status);
    const size_t at = status.find(name);
    // /proc/self/status gives these values in kB, hence the factor of 1024. find takes the first
    // match anywhere in the text, and strtod skips the spaces and stops at " kB". For example,
    // "VmHWM:  12345 kB" gives 12,641,280.
    return at == std::string::npos ? 0.0 : std::strtod(status.c_str() + at + std::strlen(name), nullptr) * 1024.0;
}

} // namespace trov::bench
