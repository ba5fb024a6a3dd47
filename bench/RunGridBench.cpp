// The run grid on a test database of 10,000 runs in 500 tests, every run shown: a whole fill
// (walking both tables, building the rows, sizing the columns) and the repaint after scrolling
// one page.

#include "app/CVelloranApp.h"
#include "platform/display/TestSession.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int TESTS = 500;
constexpr int RUNS_PER_TEST = 20;

std::string SeedTestsAndRuns()
{
    std::string sql = "BEGIN;";
    for (int test = 1; test <= TESTS; ++test)
        sql += "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE, CODICE_CAMPIONATO, "
               "CODICE_PISTA) VALUES (" + std::to_string(test) + ", 'Test " + std::to_string(test) + "', 'run_" +
               std::to_string(test) + ".drk', '/home/racer/.local/share/trov/DATA/Season/', 0, 0);";
    for (int run = 1; run <= TESTS * RUNS_PER_TEST; ++run)
        // The creation script's first schema level: the open adds the later columns.
        sql += "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, NOTE_RUN, DATE_TIME, "
               "TIME_REACTION, TIME_0660) VALUES (" + std::to_string(run) + ", " +
               std::to_string((run - 1) % TESTS + 1) + ", " + std::to_string((run - 1) / TESTS + 1) +
               ", 'Run', 'dry track', 1700000000, 432, 7123);";
    return sql + "COMMIT;";
}

struct RunGridWindow
{
    RunGridWindow()
    {
        // The home's empty database is made again with the seed rows.
        std::filesystem::remove(home / "DATABASE/DrkTest_DB_200run.db");
        std::string seedError;
        if (!trov::test::CreateTestDatabase(home / "DATABASE", SeedTestsAndRuns(), &seedError))
            throw std::runtime_error(seedError);
        CString error;
        if (!theApp.OpenTestDatabase(error))
            throw std::runtime_error(error.GetString());
        CSelezionePersonale::ReleaseInstance();
        frame.CreateEx(0, AfxRegisterWndClass(0), "runs", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1220, 1040, nullptr,
                       nullptr);
        grid = std::make_unique<CXSuperGridCtrlProveRun>(nullptr, nullptr);
        grid->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 1200, 1000), &frame, 1451);
        grid->SetShowHidden(TRUE);
        session.Pump();
    }
    ~RunGridWindow()
    {
        grid.reset();
        frame.DestroyWindow();
        CSelezionePersonale::ReleaseInstance();
        theApp.CloseTestDatabase();
    }

    platform::headless::TestSession session;
    trov::test::TempProgramHome home;
    CWnd frame;
    std::unique_ptr<CXSuperGridCtrlProveRun> grid;
};

void FillAllRuns(benchmark::State& state)
{
    RunGridWindow w;
    for (auto _ : state)
        w.grid->FillRunList();
    state.counters["rows"] = w.grid->GetItemCount();
}
BENCHMARK(FillAllRuns)->Unit(benchmark::kMillisecond);

void ScrollOnePage(benchmark::State& state)
{
    RunGridWindow w;
    int page = 0;
    for (auto _ : state) {
        // Down one page, wrapping at the end; the repaint of the rows that show is what counts.
        w.grid->SendMessage(WM_VSCROLL, ++page % 200 ? SB_PAGEDOWN : SB_TOP);
        w.session.Pump();
    }
    state.counters["rows_per_page"] = w.grid->GetCountPerPage();
}
BENCHMARK(ScrollOnePage)->Unit(benchmark::kMillisecond);

} // namespace
