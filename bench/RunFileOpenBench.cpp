// Opening a version-600 run file of 32 channels logged at 1 kHz for 10 minutes (about 40 MB):
// the time of a full open against only reading the same bytes into memory, and the most heap
// the open holds at once against the file's size.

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
#include <new>
#include <string>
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

void ReadFileBytes(benchmark::State& state)
{
    TenMinuteFile();
    for (auto _ : state)
        ReadTheBytes();
}
BENCHMARK(ReadFileBytes)->Unit(benchmark::kMillisecond);

int OpenInFull(CConversioneSensori& converter, const std::string& path)
{
    CDRK model(&converter, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    return model.OpenRunFile(path.c_str(), 1, 1, 0, &result, 4, 0, 0);
}

void OpenVersion600File(benchmark::State& state)
{
    const std::string& path = TenMinuteFile();
    UnitSystem units;
    units.SetUnitsForRaceLength(0);
    CConversioneSensori converter(&units, nullptr);
    // The first open of a file takes its backup copy; every later one, as here, does not.
    if (!OpenInFull(converter, path)) {
        state.SkipWithError("the file did not open");
        return;
    }
    std::string whole;
    platform::core::ReadWholeFile(path, whole);
    const double fileBytes = static_cast<double>(whole.size());
    whole = std::string();
    whole.shrink_to_fit();

    double readSeconds = 1e9;
    for (int i = 0; i < 3; ++i)
        readSeconds = std::min(readSeconds, SecondsOf(ReadTheBytes));
    double openSeconds = 0.0;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = g_heapInUse.load();
        g_heapPeak.store(before);
        openSeconds += SecondsOf([&] { benchmark::DoNotOptimize(OpenInFull(converter, path)); });
        peak = std::max(peak, g_heapPeak.load() - before);
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["open_to_read"] = openSeconds / static_cast<double>(state.iterations()) / readSeconds;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_to_file"] = static_cast<double>(peak) / fileBytes;
}
BENCHMARK(OpenVersion600File)->Unit(benchmark::kMillisecond);

} // namespace
