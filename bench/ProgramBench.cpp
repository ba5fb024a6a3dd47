// The whole program in process on the headless display, side by side in one run:
// (1) start-up, from InitInstance to the main frame painted, on a home with no runs and on one
// with 10,000 catalogued runs (no first-run dialogs);
// (2) opening the 40 MB file as the run manager does, to the first painted analysis view, against
// reading the same bytes warm and fresh and against the data core's open of the file alone;
// (3) a cursor drag across the time graph on that file with 16 channels shown, per frame;
// (4) the process's own resident memory that the open file and its view add, against the size.

#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "bench/BenchRunFiles.h"
#include "platform/display/TestSession.h"
#include "runfile/CDRK.h"
#include "tests/support/ProgramEnd.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndTimeGraph.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <time.h>

namespace {

constexpr int CATALOGUED_TESTS = 500;
constexpr int RUNS_PER_TEST = 20;
constexpr int DRAG_FRAMES = 200;
constexpr int SHOWN_CHANNELS = 16;

// Wall time and the CPU time of the whole process (helper threads included) from a start: on a
// loaded machine the CPU time is the figure that says what the work costs.
class Stopwatch
{
public:
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_cpu(ProcessCpuSeconds()) {}
    double WallSeconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(); }
    double CpuSeconds() const { return ProcessCpuSeconds() - m_cpu; }

private:
    static double ProcessCpuSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

struct Spent
{
    double wall = 0.0;
    double cpu = 0.0;
    void Add(const Stopwatch& watch)
    {
        wall += watch.WallSeconds();
        cpu += watch.CpuSeconds();
    }
};

// 10,000 runs in 500 tests, as the run manager lists them.
std::string CataloguedRuns()
{
    std::string sql = "BEGIN;";
    for (int test = 1; test <= CATALOGUED_TESTS; ++test)
        sql += "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE, CODICE_CAMPIONATO, CODICE_PISTA) "
               "VALUES (" + std::to_string(test) + ", 'Test " + std::to_string(test) + "', 'run_" +
               std::to_string(test) + ".drk', '/home/racer/Runs/', 0, 0);";
    for (int run = 1; run <= CATALOGUED_TESTS * RUNS_PER_TEST; ++run)
        sql += "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, DATE_TIME) VALUES (" +
               std::to_string(run) + ", " + std::to_string((run - 1) % CATALOGUED_TESTS + 1) + ", " +
               std::to_string((run - 1) / CATALOGUED_TESTS + 1) + ", 'Run', 1700000000);";
    return sql + "COMMIT;";
}

// A program home that has been through its first run, optionally with the catalogued runs.
class Program
{
public:
    explicit Program(bool catalogued) : m_runtime("XDG_RUNTIME_DIR", m_runtimeFolder.Path().c_str())
    {
        chmod(m_runtimeFolder.Path().c_str(), 0700);
        InstallApplicationWindows();
        m_home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n");
        if (catalogued) {
            std::filesystem::remove(m_home / "DATABASE/DrkTest_DB_200run.db");
            trov::test::CreateTestDatabase(m_home / "DATABASE", CataloguedRuns());
        }
    }
    ~Program() { End(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The time from InitInstance to every window painted; false when the program did not start.
    bool Start(Spent& spent)
    {
        const Stopwatch watch;
        if (!theApp.InitInstance())
            return false;
        m_session.Pump();
        spent.Add(watch);
        return Frame() != nullptr;
    }
    // What the end of the message loop does: the windows go, then the exit processing.
    void End()
    {
        trov::test::EndProgramAndCloseDatabases();
        m_session.Pump();
    }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }
    platform::headless::TestSession& Session() { return m_session; }

private:
    trov::test::TempProgramHome m_home;
    trov::test::TempFolder m_runtimeFolder;
    trov::test::ScopedEnv m_runtime;
    platform::headless::TestSession m_session;
};

void StartUp(benchmark::State& state)
{
    const bool catalogued = state.range(0) != 0;
    Program program(catalogued);
    // The first start brings the new home's test database to the current schema, once for good.
    Spent spent;
    if (!program.Start(spent)) {
        state.SkipWithError("the program did not start");
        return;
    }
    program.End();
    spent = Spent();
    for (auto _ : state) {
        Spent one;
        if (!program.Start(one)) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(one.wall);
        spent.wall += one.wall;
        spent.cpu += one.cpu;
        state.PauseTiming();
        program.End();
        state.ResumeTiming();
    }
    state.counters["runs"] = catalogued ? CATALOGUED_TESTS * RUNS_PER_TEST : 0;
    state.counters["cpu_ms"] = spent.cpu / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(StartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

CView_Time* AnalysisView(CVelloranDoc& doc)
{
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;) {
        if (auto* view = dynamic_cast<CView_Time*>(doc.GetNextView(pos)))
            return view;
    }
    return nullptr;
}

// The channels a user would pick for the time graph: the first 16 on one axis of their range.
void ShowChannels(CVelloranDoc& doc)
{
    ViewSetProfile& profile = *doc.GetViewSetProfile();
    for (int i = 0; i < profile.GetStoredMeasCount(0); ++i) {
        CStoredMeas* measure = profile.GetStoredMeasAt(0, i);
        measure->iniz = 0.0f; // the file's samples lie between 0 and 100
        measure->fine = 100.0f;
        measure->shown = i < SHOWN_CHANNELS ? 1 : 0;
        measure->axOvlpd = 1;
    }
    doc.UpdateAllViews(nullptr, HINT_CHANNELS);
}

// The data core's open of the file, with the program's converter and math engine, as the run
// manager's load calls it.
void OpenInDataCore(const std::string& path)
{
    CDRK model(theApp.GetConverter(), theApp.GetMathEngine(), DRK_DEFAULT_SEGMENTS);
    int result = DRK_ALL_OK;
    benchmark::DoNotOptimize(model.OpenRunFile(path.c_str(), 1, 1, 0, &result, 4, theApp.GetVehicleType(),
                                               theApp.GetRaceLengthType()));
}

void OpenDragAndMemory(benchmark::State& state)
{
    const std::string& path = trov::bench::TenMinuteFile();
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    const double freshRead = trov::bench::FreshReadSeconds(path);
    const double warmRead = trov::bench::WarmReadSeconds(path);
    // A file reaches the run manager through its import, whose open takes the file's one backup
    // copy; the loads that follow never copy it again.
    {
        CDRK imported(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = DRK_ALL_OK;
        imported.OpenRunFile(path.c_str(), 0, 0, 0, &result, 4, 0, 0);
    }
    Spent open, coreOpen, paint, drag;
    double addedMemory = 0.0;
    int frames = 0;
    for (auto _ : state) {
        Program program(false);
        Spent started;
        if (!program.Start(started) || program.Frame()->GetDocument() == nullptr) {
            state.SkipWithError("the program did not start");
            return;
        }
        CVelloranDoc& doc = *program.Frame()->GetDocument();
        const double memoryBefore = trov::bench::ProcessStatusBytes("RssAnon:");
        // The run manager's load: the file's first run, its views refreshed.
        const Stopwatch opening;
        doc.LoadDrkFile(path.c_str(), 1, FALSE, TRUE);
        open.Add(opening);
        // The user brings the analysis view's tab to the front; the loaded-test view comes first.
        const Stopwatch painting;
        CView_Time* view = AnalysisView(doc);
        CWnd* graph = view != nullptr ? view->GetTimeGraph() : nullptr;
        if (graph == nullptr) {
            state.SkipWithError("no analysis view with a time graph");
            return;
        }
        view->GetParentFrame()->ActivateFrame();
        program.Session().Pump();
        paint.Add(painting);
        ShowChannels(doc);
        program.Session().Pump();
        addedMemory = std::max(addedMemory, trov::bench::ProcessStatusBytes("RssAnon:") - memoryBefore);
        CRect client;
        graph->GetClientRect(&client);
        const int y = client.Height() / 2;
        HWND hwnd = graph->GetSafeHwnd();
        program.Session().MouseDown(hwnd, {client.Width() / 10, y});
        program.Session().Pump();
        const Stopwatch dragging;
        for (int f = 1; f <= DRAG_FRAMES; ++f) {
            program.Session().MouseMove(hwnd, {client.Width() / 10 + f * client.Width() * 8 / 10 / DRAG_FRAMES, y});
            program.Session().Pump();
        }
        drag.Add(dragging);
        frames += DRAG_FRAMES;
        program.Session().MouseUp(hwnd, {client.Width() * 9 / 10, y});
        const Stopwatch coreOpening;
        OpenInDataCore(path);
        coreOpen.Add(coreOpening);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = open.wall / n * 1e3;
    state.counters["open_cpu_ms"] = open.cpu / n * 1e3;
    state.counters["open_to_warm_read"] = open.wall / n / warmRead;
    state.counters["open_to_fresh_read"] = open.wall / n / freshRead;
    state.counters["core_open_ms"] = coreOpen.wall / n * 1e3;
    state.counters["core_open_cpu_ms"] = coreOpen.cpu / n * 1e3;
    state.counters["warm_read_ms"] = warmRead * 1e3;
    state.counters["fresh_read_ms"] = freshRead * 1e3;
    state.counters["first_paint_ms"] = paint.wall / n * 1e3;
    state.counters["first_paint_cpu_ms"] = paint.cpu / n * 1e3;
    state.counters["drag_frame_ms"] = drag.wall / frames * 1e3;
    state.counters["drag_frame_cpu_ms"] = drag.cpu / frames * 1e3;
    state.counters["memory_to_file"] = addedMemory / fileBytes;
    state.counters["file_MB"] = fileBytes / 1e6;
}
BENCHMARK(OpenDragAndMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
