// The first-run search over a tree of 200 version-600 run files of about 1 MB each: the walk, the
// copy into DATA and the import of every file as a new test, per file.

#include "app/CVelloranApp.h"
#include "app/DrkFileFinder.h"
#include "bench/BenchRunFiles.h"
#include "platform/display/TestSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr int FILES = 200;

void SearchCopyAndImport(benchmark::State& state)
{
    platform::headless::TestSession session;
    trov::test::TempProgramHome home;
    trov::test::TempFolder root;
    const std::string bytes = trov::bench::OneMegabyteRunFileBytes();
    for (int i = 0; i < FILES; ++i) {
        const std::string folder = "Track" + std::to_string(i % 20) + "/Day" + std::to_string(i / 20);
        std::filesystem::create_directories(root / folder);
        root.WriteFile(folder + "/run" + std::to_string(i) + ".drk", bytes);
    }
    CString error;
    // Both databases, as at start-up: the import converts every channel through the sensor table.
    if (!theApp.OpenTestDatabase(error) || !theApp.OpenSensorDatabase(error)) {
        state.SkipWithError(error.GetString());
        return;
    }
    CStringArray excluded, companions;
    for (const char* name : {"Pellavine", "Quorrelin", "QOR/DATA"})
        excluded.Add(name);
    for (const char* extension : {"bak", "gpk", "rrk", "dat", "imd"})
        companions.Add(extension);
    double searchAndCopySeconds = 0.0;
    for (auto _ : state) {
        DrkFileFinder finder("drk", "TELMARONE/Data");
        DrkFileFinder::FoundMap found;
        CStringList copied;
        const auto start = std::chrono::steady_clock::now();
        finder.SearchFolder(root.Path().c_str(), root.Path().c_str(), found, excluded);
        finder.CopyFound(found, companions, copied);
        searchAndCopySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        theApp.ImportRunFiles(copied);
        state.PauseTiming();
        if (copied.GetCount() != FILES)
            state.SkipWithError("not every file was found");
        std::filesystem::remove_all(home / "DATA");
        trov::test::SqliteClientQuery(home / "DATABASE/DrkTest_DB_200run.db", "DELETE FROM TAB_PROVE;");
        state.ResumeTiming();
    }
    theApp.CloseSensorDatabase();
    theApp.CloseTestDatabase();
    state.SetItemsProcessed(state.iterations() * FILES);
    state.counters["search_copy_ms"] = searchAndCopySeconds / static_cast<double>(state.iterations()) * 1000.0;
}
// CPU time of the whole process: the open converts channels on helper threads too.
BENCHMARK(SearchCopyAndImport)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

} // namespace
