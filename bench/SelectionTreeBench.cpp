// The run manager's selection tree refills after every import: a fill over 50 championships and
// 100 tracks (5,000 pair lookups) with 500 tests.

#include "app/CVelloranApp.h"
#include "platform/display/TestSession.h"
#include "resources/RegisterProgramResources.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// 50 championships by 100 tracks give the 5,000 pairs reported below.
constexpr int CHAMPIONSHIPS = 50;
constexpr int TRACKS = 100;
constexpr int TESTS = 500;

std::string SeedTables()
{
    std::string sql = "BEGIN;";
    for (int c = 1; c <= CHAMPIONSHIPS; ++c)
        sql += "INSERT INTO TAB_CAMPIONATI (CODICE_CAMPIONATO, NOME_CAMPIONATO) VALUES (" + std::to_string(c) +
               ", 'Championship " + std::to_string(c) + "');";
    for (int t = 1; t <= TRACKS; ++t)
        sql += "INSERT INTO TAB_PISTE (CODICE_PISTA, NOME_PISTA) VALUES (" + std::to_string(t) + ", 'Track " +
               std::to_string(t) + "');";
    // Championships repeat every 50 tests. The track is 7p wrapped at 100, for example p = 15
    // gives 104 % 100 + 1 = 5; since 7 and 100 share no factor, each run of 100 tests covers every
    // track once.
    for (int p = 1; p <= TESTS; ++p)
        sql += "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, CODICE_CAMPIONATO, CODICE_PISTA) VALUES (" +
               std::to_string(p) + ", 'Test', " + std::to_string((p - 1) % CHAMPIONSHIPS + 1) + ", " +
               std::to_string((p * 7 - 1) % TRACKS + 1) + ");";
    return sql + "COMMIT;";
}

class Parent : public CWnd
{
};

void FillSelectionTree(benchmark::State& state)
{
    platform::headless::TestSession session;
    trov::test::TempProgramHome home;
    RegisterProgramResources();
    CSelezionePersonale::ReleaseInstance();
    // The rows go into the home's database file before it is opened.
    trov::test::SqliteClientQuery(home / "DATABASE/DrkTest_DB_200run.db", SeedTables());
    CString error;
    if (!theApp.OpenTestDatabase(error))
        throw std::runtime_error(error.GetString());
    {
        Parent parent;
        parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr);
        CXSuperGridCtrlCampCirc tree(nullptr);
        tree.Create(WS_CHILD | WS_VISIBLE | LVS_NOCOLUMNHEADER, CRect(1, 1, 201, 581), &parent, IDC_SELECTION_TREE);
        for (auto _ : state)
            tree.Fill();
        // The counter is the fixed number of pairs, not a count taken from the fill.
        state.counters["pairs"] = CHAMPIONSHIPS * TRACKS;
        tree.DestroyWindow();
        parent.DestroyWindow();
    }
    session.Pump();
    CSelezionePersonale::ReleaseInstance();
    theApp.CloseTestDatabase();
}
BENCHMARK(FillSelectionTree)->Unit(benchmark::kMillisecond);

} // namespace
