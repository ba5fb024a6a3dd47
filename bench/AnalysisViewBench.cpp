// The analysis view in a main frame, headless, about 1,600 x 900 pixels, on the two-run form of the
// 40 MB file (32 channels at 1 kHz): both runs shown, 16 channels drawn, 64 rows in the measures
// list. (1) the measures list refreshed and repainted after a cursor step; (2) the whole view
// after a cursor step (hint 5: caches copied, overlays drawn); (3) the whole view after a
// window-start step (hint 4: caches rebuilt), once and tied (two steps).

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "bench/BenchRunFiles.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRuns.h"
#include "tests/support/TempProgramHome.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"
#include "views/CXListCtrlMisure.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SHOWN_CHANNELS = 16;
constexpr uint32_t WINDOW_MS = 10000;

class EmptyView : public CView
{
    DECLARE_DYNCREATE(EmptyView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

class ViewBench
{
public:
    ViewBench()
    {
        CString error;
        theApp.OpenTestDatabase(error);
        m_template = new CMultiDocTemplate(128, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                           RUNTIME_CLASS(EmptyView));
        theApp.AddDocTemplate(m_template);
        m_main = new CMDIFrameWnd;  // deletes itself when its window goes
        m_main->Create(nullptr, "Trov", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1604, 904));
        theApp.m_pMainWnd = m_main;
        m_doc = static_cast<CVelloranDoc*>(m_template->OpenDocumentFile(nullptr));
        m_doc->LoadDrkFile(trov::bench::TenMinuteFile(trov::bench::TenMinuteRuns::Two).c_str(), -1, FALSE, TRUE);
        m_session.Advance(600);
        ViewSetProfile& profile = *m_doc->GetViewSetProfile();
        for (int i = 0; i < profile.GetStoredMeasCount(0); ++i) {
            CStoredMeas* m = profile.GetStoredMeasAt(0, i);
            m->iniz = 0.0f;
            m->fine = 100.0f;
            m->shown = i < SHOWN_CHANNELS ? 1 : 0;
            m->axOvlpd = 1;
        }
        profile.Placement[0] = 0;
        CDRKRuns* runs = m_doc->GetLoadedFile(0)->GetRuns();
        m_doc->ShowTwoRuns(runs->GetAt(0), runs->GetAt(1), TRUE);
        m_doc->SetTimeWindow(WINDOW_MS, TRUE);
        m_doc->UpdateAllViews(nullptr, HINT_CHANNELS);
        m_session.Pump();
    }
    ~ViewBench()
    {
        theApp.CloseAllDocuments(FALSE);
        m_main->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        m_session.Pump();
        theApp.DeleteDocTemplates();
        theApp.CloseTestDatabase();
    }

    CVelloranDoc& Doc() { return *m_doc; }
    CView_Time& View()
    {
        CView_Time* found = nullptr;
        for (POSITION pos = m_doc->GetFirstViewPosition(); pos != nullptr && found == nullptr;)
            found = dynamic_cast<CView_Time*>(m_doc->GetNextView(pos));
        return *found;
    }
    void Pump() { m_session.Pump(); }
    float NextCursor()
    {
        m_cursor = m_cursor > 0.9f ? 0.05f : m_cursor + 0.01f;
        return m_cursor;
    }

private:
    trov::test::TempProgramHome m_home;
    platform::headless::TestSession m_session;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CVelloranDoc* m_doc = nullptr;
    float m_cursor = 0.05f;
};

ViewBench& Bench()
{
    static ViewBench bench;
    return bench;
}

void MeasuresListAfterCursorStep(benchmark::State& state)
{
    ViewBench& bench = Bench();
    CXListCtrlMisure* list = bench.View().GetMeasures();
    state.counters["rows"] = list->GetItemCount();
    for (auto _ : state) {
        bench.Doc().SetCursorPosition(bench.NextCursor(), FALSE);
        list->UpdateValues();
        list->UpdateWindow();
    }
}
BENCHMARK(MeasuresListAfterCursorStep)->Unit(benchmark::kMillisecond);

void WholeViewAfterCursorStep(benchmark::State& state)
{
    ViewBench& bench = Bench();
    CRect client;
    bench.View().GetClientRect(&client);
    state.counters["width"] = client.Width();
    state.counters["height"] = client.Height();
    for (auto _ : state) {
        bench.Doc().SetCursorPosition(bench.NextCursor(), TRUE);
        bench.Pump();
    }
}
BENCHMARK(WholeViewAfterCursorStep)->Unit(benchmark::kMillisecond);

void WholeViewAfterWindowStartStep(benchmark::State& state)
{
    ViewBench& bench = Bench();
    const bool tied = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        const int start = 10000 + 100 * (step++ % 100);
        bench.Doc().SetRunWindowStart(start, 0, TRUE);
        if (tied)
            bench.Doc().SetRunWindowStart(start + 500, 1, TRUE);
        bench.Pump();
    }
}
BENCHMARK(WholeViewAfterWindowStartStep)->Arg(0)->Arg(1)->ArgName("tied")->Unit(benchmark::kMillisecond);

} // namespace
