// The run grid on a test database of 10,000 runs in 500 tests, every run shown: a whole fill
// (walking both tables, building the rows, sizing the columns), against a raw SQLite walk of the
// same rows and columns (the floor of any fill), and the repaint after scrolling one page.

#include "app/CVelloranApp.h"
#include "platform/display/TestSession.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

// The rows the fill lists, read with SQLite alone: one statement, every test column once per test
// and the grid's run columns on every row, each read as its type and dropped.
void RawSqliteWalk(benchmark::State& state)
{
    RunGridWindow w;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((w.home / "DATABASE/DrkTest_DB_200run.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        state.SkipWithError("the database did not open");
        return;
    }
    const char* sql =
        "SELECT p.CODICE_PROVA, p.NOME_PROVA, p.NOME_FILE, p.PATH_FILE, p.DATAORA_FILE, p.IS_IMPORTATO, "
        "p.CODICE_TIPOPROVA, p.CODICE_VEICOLO, p.CODICE_PILOTA, p.CODICE_CAMPIONATO, p.CODICE_PISTA, p.COMMENTO, "
        "p.DATAORA_PROVA, p.NUMERO_GIRI_PROVA, p.NUMERO_GIRO_BEST, p.TEMPO_GIRO_BEST, p.NOME_MAPPA, "
        "p.COUNTER_TAB_PROVE, r.COUNTER_TAB_RUN, r.CODICE_RUN, r.NUMERO_RUN, r.NOME_RUN, r.NOTE_RUN, r.DATE_TIME, "
        "r.CODICE_TIPO_RUN, r.TIMENEW_REACTION, r.TIMENEW_0330, r.TIMENEW_0660, r.TIMENEW_1320, r.NASCOSTO "
        "FROM TAB_PROVE AS p LEFT JOIN TAB_RUN AS r ON r.CODICE_PROVA = p.CODICE_PROVA "
        "ORDER BY p.CODICE_PROVA DESC, p.COUNTER_TAB_PROVE DESC, r.NUMERO_RUN, r.COUNTER_TAB_RUN";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    constexpr int TEST_COLUMNS = 17;
    const auto readColumn = [&](int c) {
        if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        else
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, c));
    };
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3_int64 test = -1;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const sqlite3_int64 counter = sqlite3_column_int64(statement, TEST_COLUMNS);
            if (counter != test) {
                for (int c = 0; c < TEST_COLUMNS; ++c)
                    readColumn(c);
                test = counter;
            }
            for (int c = TEST_COLUMNS + 1; c < sqlite3_column_count(statement); ++c)
                readColumn(c);
            ++rows;
        }
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.counters["rows"] = rows;
}
BENCHMARK(RawSqliteWalk)->Unit(benchmark::kMillisecond);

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
