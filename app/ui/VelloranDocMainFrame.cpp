// The document's side of the main frame: the frame keeps a pointer to the document and shows the
// Run Manager toolbar when the last run closes; its MDI client carries the tab workspace whose
// extra "..." tab adds an analysis view.

#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "controls/COXTabClientWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CWinApp.h"

namespace {

// The workspace of the tab client that the main frame attached to its MDI client; null while
// there is none.
COXTabWorkspace* MainTabWorkspace()
{
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!frame || !frame->m_hWndMDIClient)
        return nullptr;
    auto* client = dynamic_cast<COXTabClientWnd*>(CWnd::FromHandlePermanent(frame->m_hWndMDIClient));
    return client ? client->GetTabCtrl() : nullptr;
}

} // namespace

namespace {
CMainFrame* MainFrame()
{
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}
} // namespace

void CVelloranDoc::TellMainFrame(CVelloranDoc* doc)
{
    if (CMainFrame* frame = MainFrame())
        frame->SetDocument(doc);
}

void CVelloranDoc::ShowRunManagerBar()
{
    if (CMainFrame* frame = MainFrame())
        frame->ShowRunManagerBar();
}

void CVelloranDoc::AddExtraTabToWorkspace()
{
    if (COXTabWorkspace* workspace = MainTabWorkspace())
        workspace->AddExtraTab(this);
}

void CVelloranDoc::RemoveExtraTabFromWorkspace()
{
    if (COXTabWorkspace* workspace = MainTabWorkspace())
        workspace->RemoveExtraTab();
}
