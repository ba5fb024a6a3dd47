// Loading a 38.4 MB version-600 run file (32 channels at 1 kHz for 10 minutes) into the document
// with all eight view slots Used: the time of the whole load beyond opening the run file, which
// is the document's own work (profiles, frames, views, hints).

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "runfile/CDRK.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempProgramHome.h"
#include "views/CWndMDIChild.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int CHANNELS = 32;
constexpr uint32_t TEN_MINUTES_MS = 600'000;

// Stands in as the template's required first view and draws nothing.
class EmptyView : public CView
{
    DECLARE_DYNCREATE(EmptyView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

std::string TenMinuteFile(const trov::test::TempProgramHome& home)
{
    // 32 channels of 600,000 fixed-seed samples at 1 kHz (38.4 MB), one run over two 5-minute
    // laps; the path returned lies in the temporary program home.
    trov::test::RunFileContent content = trov::test::SampleRunFile(DRK_VERSION_600);
    content.channels.clear();
    uint32_t state = 12345;
    for (int c = 0; c < CHANNELS; ++c) {
        trov::test::RunFileChannel channel;
        channel.name = "Channel " + std::to_string(c);
        channel.sensorCode = 999;
        channel.rateCode = 8; // 1 kHz
        channel.params[1] = 100.0f;
        channel.rawSamples.resize(TEN_MINUTES_MS);
        for (uint16_t& sample : channel.rawSamples) {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<uint16_t>(state >> 16);
        }
        content.channels.push_back(std::move(channel));
    }
    content.laps = {{.duration = TEN_MINUTES_MS / 2, .splits = {}}, {.duration = TEN_MINUTES_MS / 2, .splits = {}}};
    content.runs.resize(1);
    content.runs[0].runId = 1;
    home.Folder().WriteFile("TenMinutes.drk", trov::test::AsText(trov::test::BuildRunFile(content)));
    return home / "TenMinutes.drk";
}

// Wall-clock seconds of one call of work, measured with steady_clock.
double SecondsOf(const auto& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadIntoTheDocument(benchmark::State& state)
{
    platform::headless::TestSession session;
    trov::test::TempProgramHome home;
    const CString path = TenMinuteFile(home).c_str();
    auto* docTemplate = new CMultiDocTemplate(128, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                              RUNTIME_CLASS(EmptyView));
    theApp.AddDocTemplate(docTemplate);
    auto* main = new CMDIFrameWnd;
    main->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 800));
    theApp.m_pMainWnd = main;
    auto* doc = static_cast<CVelloranDoc*>(docTemplate->OpenDocumentFile(nullptr));
    // Every view slot is marked used before the first load, so each timed load works with all of
    // them.
    for (int slot = 0; slot < VIEW_SLOT_COUNT; ++slot)
        doc->GetViewSetProfile()->SetViewUsed(slot, true);

    double openSeconds = 0.0, loadSeconds = 0.0;
    for (auto _ : state) {
        // The run file is opened on its own, in a CDRK destroyed when the lambda ends, to time the
        // part the document load repeats.
        openSeconds += SecondsOf([&] {
            CDRK file(theApp.GetConverter(), nullptr, DRK_DEFAULT_SEGMENTS);
            int result = 0;
            benchmark::DoNotOptimize(file.OpenRunFile(path, 1, 1, 0, &result, 4, 0, 0));
        });
        // The pump sits inside the timed lambda, so the messages and hints that the load queued
        // count toward its time.
        loadSeconds += SecondsOf([&] {
            doc->LoadDrkFile(path, -1, FALSE, TRUE);
            session.Pump();
        });
        // The unload runs untimed. The modified flag is cleared first, so the file is not unloaded
        // as modified and the next iteration starts from an empty document.
        state.PauseTiming();
        doc->GetLoadedFile(0)->SetModified(0);
        doc->UnloadDrkFile(doc->GetLoadedFile(0), -1);
        session.Pump();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = openSeconds / n * 1000.0;
    // Subtracts the separate open's time from the whole load. For example, a 900 ms load and a 300
    // ms open per iteration give 600 ms.
    state.counters["beyond_open_ms"] = (loadSeconds - openSeconds) / n * 1000.0;
    // Teardown order: documents closed, then the frame destroyed and a pump, and only then the
    // templates deleted.
    theApp.CloseAllDocuments(FALSE);
    main->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    session.Pump();
    theApp.DeleteDocTemplates();
}
// Exactly five iterations, each one loading the whole 38.4 MB file.
BENCHMARK(LoadIntoTheDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
