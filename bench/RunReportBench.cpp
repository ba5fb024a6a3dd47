// The run report's refill, which follows every load and every run-information editor's OK: four
// open runs (two files of two runs) whose files hold 64 channels each, on the quarter mile, so
// that every channel row reads six values per run.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "testdb/ui/CViewFormPrincipaleProve.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempProgramHome.h"
#include "views/CWndMDIChild.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int CHANNELS = 64;
constexpr uint32_t RUN_MS = 60'000;
// Both runs last 120,000 ms in total, which at 10 Hz is 1,200 samples; ten more are added, giving
// 1,210.
constexpr uint32_t SAMPLES = 2 * RUN_MS / 100 + 10; // 10 Hz over both runs

// The view draws nothing, so painting adds no cost of its own. DECLARE_DYNCREATE lets the document
// template create it through RUNTIME_CLASS.
class EmptyView : public CView
{
    DECLARE_DYNCREATE(EmptyView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

// Two runs of one lap each, with their time-slip marks; channel 0 is the speed.
std::string WriteTwoRunFile(const trov::test::TempProgramHome& home, const std::string& name)
{
    trov::test::RunFileContent content = trov::test::SampleRunFile(DRK_VERSION_600);
    content.channels.clear();
    for (int c = 0; c < CHANNELS; ++c) {
        trov::test::RunFileChannel channel;
        channel.name = c == 0 ? "Speed" : "Channel " + std::to_string(c);
        channel.sensorCode = c == 0 ? 1 : 999;
        channel.rateCode = 2; // 10 Hz
        channel.rawSamples.resize(SAMPLES);
        for (uint32_t i = 0; i < SAMPLES; ++i)
            channel.rawSamples[i] = static_cast<uint16_t>(100 + (i * 7 + static_cast<uint32_t>(c)) % 900);
        content.channels.push_back(std::move(channel));
    }
    content.speedChannel = 0;
    // One lap of 60,000 per run, the first tied to run 1 and the second to run 2.
    content.laps = {{.duration = RUN_MS, .runId = 1, .splits = {}}, {.duration = RUN_MS, .runId = 2, .splits = {}}};
    content.runs.assign(2, DRK_RUN{});
    for (int16_t id = 1; id <= 2; ++id) {
        DRK_RUN& run = content.runs[static_cast<size_t>(id - 1)];
        run.runId = id;
        // Both runs get the same start and mark times, set in rising order from the start onward.
        run.runStartTime = 500;
        run.time0060 = 1100;
        run.time0330 = 3300;
        run.time0660 = 4900;
        run.time1000 = 6100;
        run.time1320 = 7200;
    }
    home.Folder().WriteFile(name, trov::test::AsText(trov::test::BuildRunFile(content)));
    // Returns the full path of the file written into the program home.
    return home / name;
}

void RefillFourRunsOf64Channels(benchmark::State& state)
{
    platform::headless::TestSession session;
    trov::test::TempProgramHome home;
    // The app-wide race length type is saved here and put back at the end, so later benchmarks in
    // the same process see the old value.
    const int raceLength = theApp.m_nRaceLengthType;
    theApp.m_nRaceLengthType = 1;
    CString error;
    if (!theApp.OpenTestDatabase(error))
        throw std::runtime_error(error.GetString());
    auto* docTemplate = new CMultiDocTemplate(128, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                              RUNTIME_CLASS(EmptyView));
    // The app keeps the template until DeleteDocTemplates during teardown.
    theApp.AddDocTemplate(docTemplate);
    auto* main = new CMDIFrameWnd; // deletes itself with its window
    main->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 800));
    theApp.m_pMainWnd = main;
    // A null path opens a new, empty document and its views through the template.
    auto* doc = static_cast<CVelloranDoc*>(docTemplate->OpenDocumentFile(nullptr));
    for (const char* name : {"First.drk", "Second.drk"})
        doc->LoadDrkFile(WriteTwoRunFile(home, name).c_str(), -1, FALSE, TRUE);
    // Pumping handles the messages left by the loads before the view is looked up.
    session.Pump();

    CViewFormPrincipaleProve* view = nullptr;
    for (POSITION pos = doc->GetFirstViewPosition(); pos && !view;)
        view = dynamic_cast<CViewFormPrincipaleProve*>(doc->GetNextView(pos));
    if (!view || doc->GetOpenRunCount() != 4)
        throw std::runtime_error("the loaded-test view did not open with four runs");
    CXSuperGridCtrlReportProve& report = view->GetReportGrid();
    // Only the refill is timed; the setup above and the teardown below stay outside the loop.
    for (auto _ : state)
        report.Refill();
    state.counters["rows"] = report.GetItemCount();
    state.counters["columns"] = report.GetColumnCount();

    // Documents are closed before the frame is destroyed; the pump then handles the destruction
    // messages before the templates and the database go away.
    theApp.CloseAllDocuments(TRUE);
    main->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    session.Pump();
    theApp.DeleteDocTemplates();
    theApp.CloseTestDatabase();
    theApp.m_nRaceLengthType = raceLength;
}
BENCHMARK(RefillFourRunsOf64Channels)->Unit(benchmark::kMillisecond);

} // namespace
