/*
 * Helpers that find and drive the analysis view of a document fixture. LoadRuns writes and loads a
 * three-run file, then advances the session clock until slot 0's frame is active, and the other
 * helpers rely on that. Frame searches the MDI client's children for a frame whose m_nKind matches
 * the slot, and View takes that frame's active view, so both give null while no such frame exists.
 * ChildRect, Command, Update and PrintOn all act on the slot-0 view.
 */
#include "tests/views/AnalysisViewFixture.h"

#include "platform/ui/CCmdUI.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"

namespace trov::test {

void AnalysisViewTest::LoadRuns()
{
    const std::vector<TestRun> runs = {{.id = 1, .duration = 9000, .start = 300},
                                       {.id = 2, .duration = 9000, .start = 2600},
                                       {.id = 3, .duration = 30000, .start = 300}};
    const CString path = WriteRunFile("Three.drk", TestRunFile(runs));
    m_doc->LoadDrkFile(path, -1, FALSE, TRUE);
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    // The view's frame comes to the front when its activation timer runs.
    m_session.Advance(600);
    ASSERT_EQ(m_main->MDIGetActive(), Frame(0));
}

CDRKRun* AnalysisViewTest::Run(int id) const
{
    // Searches only the first loaded file, by the run id in each run's record; null when no run
    // matches, and a file must already be loaded.
    CDRKRuns* runs = m_doc->GetLoadedFile(0)->GetRuns();
    for (int i = 0; i < runs->GetCount(); ++i)
        if (runs->GetAt(i)->GetRecord()->runId == id)
            return runs->GetAt(i);
    return nullptr;
}

CWndMDIChild* AnalysisViewTest::Frame(int slot) const
{
    for (HWND h = ::GetWindow(m_main->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* frame = dynamic_cast<CWndMDIChild*>(CWnd::FromHandlePermanent(h)); frame && frame->m_nKind == slot)
            return frame;
    return nullptr;
}

CView_Time* AnalysisViewTest::View(int slot) const
{
    CWndMDIChild* frame = Frame(slot);
    return frame != nullptr ? dynamic_cast<CView_Time*>(frame->GetActiveView()) : nullptr;
}

ViewSetProfile& AnalysisViewTest::Profiles() const { return *m_doc->GetViewSetProfile(); }

CRect AnalysisViewTest::ChildRect(const CWnd* child) const
{
    CRect rect;
    child->GetWindowRect(&rect);
    View()->ScreenToClient(&rect);
    return rect;
}

void AnalysisViewTest::Command(UINT id) { View()->SendMessage(WM_COMMAND, id); }

AnalysisViewTest::UiState AnalysisViewTest::Update(UINT id)
{
    struct Recorder : CCmdUI
    {
        UiState state;
        // Sets m_bEnableChanged as the base Enable does; with TRUE as its second argument,
        // DoUpdate otherwise decides the enabled state itself when no update handler called
        // Enable.
        void Enable(BOOL on) override
        {
            state.enabled = on != FALSE;
            m_bEnableChanged = TRUE;
        }
        void SetCheck(int check) override { state.checked = check; }
    } ui;
    ui.m_nID = id;
    ui.DoUpdate(View(), TRUE);
    return ui.state;
}

COLORREF AnalysisViewTest::PixelAt(const CWnd& window, CPoint client)
{
    const platform::ui::Image image = m_session.Capture(m_main->m_hWnd);
    window.ClientToScreen(&client);
    CRect frame;
    m_main->GetWindowRect(&frame);
    // The capture covers the whole main window, frame included, so the point is offset by the
    // window rectangle: with the window at (100, 200), screen point (110, 220) reads image pixel
    // (10, 20).
    return image.At(client.x - frame.left, client.y - frame.top);
}

CRect AnalysisViewTest::PrintOn(platform::gdi::RecordingDC& dc, CSize pixels)
{
    dc.m_bPrinting = TRUE;
    CPrintInfo info;
    View()->OnPrepareDC(&dc, &info);
    info.m_rectDraw.SetRect(0, 0, pixels.cx, pixels.cy);
    dc.DPtoLP(&info.m_rectDraw);
    View()->OnPrint(&dc, &info);
    return info.m_rectDraw;
}

void AnalysisViewTest::OpenSensorDatabase()
{
    CString error;
    ASSERT_TRUE(theApp.OpenSensorDatabase(error)) << error.GetString();
}

void AnalysisViewTest::CloseFilesAndSensorDatabase()
{
    theApp.CloseAllDocuments(FALSE);
    theApp.CloseSensorDatabase();
}

} // namespace trov::test
