// A test database of 10,000 runs in 500 tests: walking the runs of one test and updating one
// field of each, test after test.

#include "testdb/CDBFileDRKDragster.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDbBuilder.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int TESTS = 500;
constexpr int RUNS_PER_TEST = 20;

std::string SeedRuns()
{
    std::string sql = "BEGIN;";
    // A run goes to test (run - 1) % 500 + 1 with number (run - 1) / 500 + 1: run 1 is test 1
    // number 1, and run 501 is test 1 number 2, so every test gets runs 1 to 20.
    for (int run = 1; run <= TESTS * RUNS_PER_TEST; ++run)
        sql += "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN) VALUES (" + std::to_string(run) +
               ", " + std::to_string((run - 1) % TESTS + 1) + ", " + std::to_string((run - 1) / TESTS + 1) +
               ", 'run');";
    return sql + "COMMIT;";
}

void WalkAndUpdateRuns(benchmark::State& state)
{
    trov::test::TempFolder folder;
    std::string error;
    if (!trov::test::CreateTestDatabase(folder.Path(), SeedRuns(), &error))
        throw std::runtime_error(error);
    CString text;
    // A null return means the open failed, with the reason left in text.
    IDBFileDRKDragster* db = CreateDBFileDRKDragster(folder.Path().c_str(), "DrkTest_DB_200run", &text);
    if (!db)
        throw std::runtime_error(text.GetString());
    IRSDbRunDragster* runs = db->GetRSDbRunDragster();
    int64_t walked = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int test = 1; test <= TESTS; ++test) {
            RUN_DB run;
            run.CODICE_PROVA = test;
            // The first Find uses -5 and each later one uses -4 on the same record. The walk of a
            // test ends when Find returns anything other than 1.
            for (int result = runs->Find(&run, -5, nullptr); result == 1; result = runs->Find(&run, -4, nullptr)) {
                // The value changes each round, so every update writes a field that differs from
                // what is stored.
                run.MAX_RPM = static_cast<float>(round);
                runs->Update(&run, FALSE);
                ++walked;
            }
        }
    }
    state.SetItemsProcessed(walked);
    // kIsRate divides the walked count by the elapsed time.
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(walked), benchmark::Counter::kIsRate);
    DeleteDBFileDRKDragster(db);
}
BENCHMARK(WalkAndUpdateRuns)->Unit(benchmark::kMillisecond);

} // namespace
