// Opening a version-600 run file of 32 channels logged at 1 kHz for 10 minutes (about 40 MB):
// the time of a full open against only reading the same bytes, into a buffer allocated once and
// reused (warm: the physical limit) and into a fresh buffer (whose page faults are part of its
// cost); the most heap the open holds at once against the file's size; and the peak resident
// memory of a process that opens the file once, which also counts buffers that are not on the heap.

#include "app/UnitSystem.h"
#include "bench/BenchRunFiles.h"
#include "channels/CConversioneSensori.h"
#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"
#include "runfile/CDRK.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Heap in use and its peak, counted by the global allocation functions of this program.
namespace {

std::atomic<size_t> g_heapInUse{0};
std::atomic<size_t> g_heapPeak{0};
constexpr size_t SIZE_HEADER = alignof(std::max_align_t);

void* CountedAllocate(size_t size)
{
    void* block = std::malloc(size + SIZE_HEADER);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    const size_t inUse = g_heapInUse.fetch_add(size) + size;
    size_t peak = g_heapPeak.load();
    while (inUse > peak && !g_heapPeak.compare_exchange_weak(peak, inUse)) {
    }
    return static_cast<char*>(block) + SIZE_HEADER;
}

void CountedFree(void* pointer)
{
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - SIZE_HEADER;
    g_heapInUse.fetch_sub(*static_cast<size_t*>(block));
    std::free(block);
}

} // namespace

void* operator new(size_t size) { return CountedAllocate(size); }
void* operator new[](size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, size_t) noexcept { CountedFree(pointer); }

namespace {

using trov::bench::TenMinuteFile;

double SecondsOf(const auto& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The file's bytes into one buffer of its size, in one read.
void ReadTheBytes()
{
    CFile file;
    if (!file.Open(TenMinuteFile().c_str(), CFile::modeRead))
        return;
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    benchmark::DoNotOptimize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    benchmark::DoNotOptimize(bytes.data());
}

// The same bytes into a buffer allocated once and reused, so that no page is faulted in.
void ReadTheBytesWarm(std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(TenMinuteFile().c_str(), CFile::modeRead))
        return;
    if (bytes.size() != file.GetLength()) {
        bytes.assign(static_cast<size_t>(file.GetLength()), 0);
    }
    benchmark::DoNotOptimize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    benchmark::DoNotOptimize(bytes.data());
}

void ReadFileBytes(benchmark::State& state)
{
    TenMinuteFile();
    for (auto _ : state)
        ReadTheBytes();
}
BENCHMARK(ReadFileBytes)->Unit(benchmark::kMillisecond);

// The buffer lives only as long as this benchmark: the child that measures the open's resident
// memory is forked later and would otherwise count these 38 MB as its own.
void ReadFileBytesWarm(benchmark::State& state)
{
    TenMinuteFile();
    std::vector<BYTE> bytes;
    ReadTheBytesWarm(bytes);
    for (auto _ : state)
        ReadTheBytesWarm(bytes);
}
BENCHMARK(ReadFileBytesWarm)->Unit(benchmark::kMillisecond);

int OpenInFull(CConversioneSensori& converter, const std::string& path)
{
    CDRK model(&converter, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    return model.OpenRunFile(path.c_str(), 1, 1, 0, &result, 4, 0, 0);
}

// The converter of the timed opens (quarter-mile units), after a first open of the file: the
// first open of a file takes its backup copy, the timed ones do not.
struct OpenedOnce
{
    static UnitSystem QuarterMileUnits()
    {
        UnitSystem units;
        units.SetUnitsForRaceLength(0);
        return units;
    }
    // False, the benchmark skipped, when the file does not open.
    bool Open(benchmark::State& state, const std::string& path)
    {
        if (OpenInFull(converter, path))
            return true;
        state.SkipWithError("the file did not open");
        return false;
    }

    UnitSystem units = QuarterMileUnits();
    CConversioneSensori converter{&units, nullptr};
};

// The resident memory of a child process that opens the file once: its peak (bytes; 0 when it
// cannot tell), and at the end of the open the part of it that is the process's own (anonymous)
// and the part that is mapped files, mostly the code of the program and its libraries, which the
// child faults in as it runs code for the first time and shares with every process running it.
// The child starts with the pages the parent holds resident when it forks, so the parent holds
// nothing large then.
struct ResidentOfOneOpen
{
    double peak = 0.0;
    double anonymous = 0.0;
    double files = 0.0;
};

ResidentOfOneOpen MeasureResidentOfOneOpen(CConversioneSensori& converter, const std::string& path)
{
    ResidentOfOneOpen resident;
    int channel[2];
    if (pipe(channel) != 0)
        return resident;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        CDRK model(&converter, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = 0;
        const bool opened = model.OpenRunFile(path.c_str(), 1, 1, 0, &result, 4, 0, 0);
        const double parts[2] = {trov::bench::ProcessStatusBytes("RssAnon:"), trov::bench::ProcessStatusBytes("RssFile:")};
        const bool written = write(channel[1], parts, sizeof parts) == static_cast<ssize_t>(sizeof parts);
        _exit(opened && written ? 0 : 1);
    }
    close(channel[1]);
    double parts[2] = {0.0, 0.0};
    const bool read = child > 0 && ::read(channel[0], parts, sizeof parts) == static_cast<ssize_t>(sizeof parts);
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read)
        return resident;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    resident.peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
    resident.anonymous = parts[0];
    resident.files = parts[1];
    return resident;
}

void OpenVersion600File(benchmark::State& state)
{
    const std::string& path = TenMinuteFile();
    OpenedOnce opened;
    if (!opened.Open(state, path))
        return;
    CConversioneSensori& converter = opened.converter;
    std::string whole;
    platform::core::ReadWholeFile(path, whole);
    const double fileBytes = static_cast<double>(whole.size());
    whole = std::string();
    whole.shrink_to_fit();

    const ResidentOfOneOpen resident = MeasureResidentOfOneOpen(converter, path);
    const double readSeconds = trov::bench::FreshReadSeconds(path);
    const double warmSeconds = trov::bench::WarmReadSeconds(path);
    double openSeconds = 0.0;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = g_heapInUse.load();
        g_heapPeak.store(before);
        openSeconds += SecondsOf([&] { benchmark::DoNotOptimize(OpenInFull(converter, path)); });
        peak = std::max(peak, g_heapPeak.load() - before);
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    const double perOpen = openSeconds / static_cast<double>(state.iterations());
    state.counters["open_to_read"] = perOpen / readSeconds;
    state.counters["open_to_warm_read"] = perOpen / warmSeconds;
    state.counters["warm_read_ms"] = warmSeconds * 1e3;
    state.counters["max_rss_MB"] = resident.peak / 1e6;
    state.counters["rss_anon_MB"] = resident.anonymous / 1e6;
    state.counters["rss_file_MB"] = resident.files / 1e6;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_to_file"] = static_cast<double>(peak) / fileBytes;
}
BENCHMARK(OpenVersion600File)->Unit(benchmark::kMillisecond);

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6; }

// The same kind of file logged for 10, 30 and 60 minutes: the open should grow with the bytes, no
// faster. Wall time, and the process's user and kernel time (helper threads included) per open.
void OpenByLength(benchmark::State& state)
{
    const std::string path = trov::bench::FileOfMinutes(static_cast<int>(state.range(0)));
    OpenedOnce opened;
    if (!opened.Open(state, path))
        return;
    CConversioneSensori& converter = opened.converter;
    rusage before{}, after{};
    double userSeconds = 0.0, kernelSeconds = 0.0;
    for (auto _ : state) {
        getrusage(RUSAGE_SELF, &before);
        benchmark::DoNotOptimize(OpenInFull(converter, path));
        getrusage(RUSAGE_SELF, &after);
        userSeconds += Seconds(after.ru_utime) - Seconds(before.ru_utime);
        kernelSeconds += Seconds(after.ru_stime) - Seconds(before.ru_stime);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["user_ms"] = userSeconds / n * 1e3;
    state.counters["kernel_ms"] = kernelSeconds / n * 1e3;
}
BENCHMARK(OpenByLength)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
