// Saving a version-600 run file of 32 logged channels at 1 kHz for 10 minutes (about 40 MB), against
// writing the same bytes to a file of the same folder plainly, and plainly with a flush to disk.

#include "platform/core/FileSystem.h"
#include "runfile/CDRK.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each channel holds 600,000 samples of 2 bytes, so 32 channels give about 38.4 MB of raw samples,
// most of the 40 MB file.
constexpr int CHANNELS = 32;
constexpr uint16_t RATE_1KHZ = 8;
constexpr uint32_t SAMPLES = 600'000; // 10 minutes at 1 kHz

// The file and a model opened from it, made once for every benchmark of the program.
struct SavedFile
{
    // Builds the run file once, writes it into the temporary folder and opens it into the model.
    // It throws if the open does not return 1, so the first benchmark that calls File() fails
    // before its timed loop.
    SavedFile()
    {
        trov::test::RunFileContent content = trov::test::SampleRunFile(DRK_VERSION_600);
        content.channels.clear();
        for (int c = 0; c < CHANNELS; ++c) {
            trov::test::RunFileChannel channel;
            channel.name = "Channel" + std::to_string(c);
            channel.rateCode = RATE_1KHZ;
            channel.rawSamples.resize(SAMPLES);
            for (uint32_t i = 0; i < SAMPLES; ++i)
                channel.rawSamples[i] = static_cast<uint16_t>((i * 7919u + static_cast<uint32_t>(c) * 104729u) % 4096u);
            content.channels.push_back(std::move(channel));
        }
        // With -1, no channel is marked as the speed channel.
        content.speedChannel = -1;
        // The three laps of 200,000 each add up to the 600,000 samples of every channel; only the
        // last lap gets a run id of 2.
        content.laps.assign(3, trov::test::RunFileLap{});
        for (trov::test::RunFileLap& lap : content.laps)
            lap.duration = 200'000;
        content.laps[2].runId = 2;
        // The bytes are kept so that the plain writes can write the same content and every
        // benchmark can report the same byte count.
        bytes = trov::test::BuildRunFile(content);
        path = folder / "Long.drk";
        folder.WriteFile("Long.drk", trov::test::AsText(bytes));
        int result = -1;
        if (model.OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, 0) != 1)
            throw std::runtime_error("the benchmark file does not open");
    }

    // Members are built in declaration order and destroyed in reverse, so the folder exists before
    // the file is written and is removed only after the model is gone.
    trov::test::TempFolder folder;
    std::vector<uint8_t> bytes;
    std::string path;
    CDRK model{nullptr, nullptr, DRK_DEFAULT_SEGMENTS};
};

SavedFile& File()
{
    // A function-local static is built on the first call, outside any timed loop, and is shared by
    // every benchmark in the program until exit.
    static SavedFile file;
    return file;
}

void SaveAnalysisOf40MB(benchmark::State& state)
{
    SavedFile& file = File();
    for (auto _ : state) {
        int result = -1;
        // Each iteration saves the already opened model again, so every pass writes the full 40 MB
        // file.
        if (!file.model.SaveAnalysis(&result, -1))
            state.SkipWithError("the save failed");
    }
    // Throughput counts the whole file for each iteration, which makes it comparable with the
    // plain writes below.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(SaveAnalysisOf40MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteSameBytes(benchmark::State& state, bool flush)
{
    SavedFile& file = File();
    const std::string target = file.folder / "Plain.drk";
    for (auto _ : state) {
        // O_TRUNC empties the target, so each iteration writes the file from the start.
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        size_t done = 0;
        // A single write may take fewer bytes than asked, so the loop resumes at the offset
        // reached. A result of zero or below stops it with done short, which the check below
        // reports.
        while (fd >= 0 && done < file.bytes.size()) {
            const ssize_t n = write(fd, file.bytes.data() + done, file.bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        // Short-circuit order matters: fsync runs only when the open and the full write succeeded
        // and flushing was asked for.
        if (fd < 0 || done != file.bytes.size() || (flush && fsync(fd) != 0))
            state.SkipWithError("the plain write failed");
        if (fd >= 0)
            close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}

void PlainWriteOf40MB(benchmark::State& state) { WriteSameBytes(state, false); }
void PlainWriteAndFlushOf40MB(benchmark::State& state) { WriteSameBytes(state, true); }
BENCHMARK(PlainWriteOf40MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainWriteAndFlushOf40MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two parts of a save that touch the disk: the copy of the old file and the atomic replace.
void CopyOf40MB(benchmark::State& state)
{
    SavedFile& file = File();
    const std::string copy = file.folder / "Copy.drk";
    for (auto _ : state) {
        // With FALSE as the last argument, an existing Copy.drk is overwritten, so every iteration
        // after the first replaces it.
        if (!CopyFile(file.path.c_str(), copy.c_str(), FALSE))
            state.SkipWithError("the copy failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(CopyOf40MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void AtomicWriteOf40MB(benchmark::State& state)
{
    SavedFile& file = File();
    const std::string target = file.folder / "Atomic.drk";
    // The view points into the shared file's vector and is not a copy; it stays valid because that
    // object lives until the program exits.
    const std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    for (auto _ : state) {
        if (!platform::core::WriteFileAtomically(target, bytes))
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(AtomicWriteOf40MB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
