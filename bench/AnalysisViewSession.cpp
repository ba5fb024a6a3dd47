/*
 * Builds the headless analysis view that the view benchmarks share. The constructor opens the test
 * database and registers a document template whose first view draws nothing. It creates a 1,604 x
 * 904 popup main frame and loads the two-run 10-minute file. It then sets the stored measures so
 * that the first 16 channels show over 0 to 100, shows both runs in a 10 s window and pumps the
 * session. The destructor undoes this: it closes the documents, destroys the frame, pumps, deletes
 * the templates and closes the database.
 */
#include "bench/AnalysisViewSession.h"

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "bench/BenchRunFiles.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRuns.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"
#include "views/ViewSetProfile.h"

namespace trov::bench {

namespace {

constexpr int SHOWN_CHANNELS = 16;
constexpr uint32_t WINDOW_MS = 10000;

// The document's first view, which the analysis view does not need.
class EmptyView : public CView
{
    DECLARE_DYNCREATE(EmptyView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

} // namespace

AnalysisViewSession::AnalysisViewSession()
{
    CString error;
    theApp.OpenTestDatabase(error);
    m_template = new CMultiDocTemplate(128, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                       RUNTIME_CLASS(EmptyView));
    theApp.AddDocTemplate(m_template);
    // The frame is never deleted here; the destructor only destroys its window.
    m_main = new CMDIFrameWnd;  // deletes itself when its window goes
    m_main->Create(nullptr, "Trov", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1604, 904));
    theApp.m_pMainWnd = m_main;
    m_doc = static_cast<CVelloranDoc*>(m_template->OpenDocumentFile(nullptr));
    m_doc->LoadDrkFile(TenMinuteFile(TenMinuteRuns::Two).c_str(), -1, FALSE, TRUE);
    m_session.Advance(600);
    ViewSetProfile& profile = *m_doc->GetViewSetProfile();
    for (int i = 0; i < profile.GetStoredMeasCount(0); ++i) {
        CStoredMeas* m = profile.GetStoredMeasAt(0, i);
        m->iniz = 0.0f;
        m->fine = 100.0f;
        // Only stored measures 0 to 15 are shown, so with 32 channels the other 16 stay hidden.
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

AnalysisViewSession::~AnalysisViewSession()
{
    theApp.CloseAllDocuments(FALSE);
    m_main->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    // The pump comes after DestroyWindow, so the messages that the destruction queued are handled
    // before the templates and the database go.
    m_session.Pump();
    theApp.DeleteDocTemplates();
    theApp.CloseTestDatabase();
}

CView_Time& AnalysisViewSession::View()
{
    CView_Time* found = nullptr;
    // The loop stops at the first view that casts to CView_Time; the empty first view is passed
    // over.
    for (POSITION pos = m_doc->GetFirstViewPosition(); pos != nullptr && found == nullptr;)
        found = dynamic_cast<CView_Time*>(m_doc->GetNextView(pos));
    return *found;
}

} // namespace trov::bench
