#include "app/ui/ApplicationWindows.h"

#include "app/CVelloranApp.h"
#include "app/ui/CDlg_AboutRT.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "app/ui/FirstRunSearch.h"
#include "platform/ui/CDocTemplate.h"
#include "resources/ids.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "views/CWndMDIChild.h"

namespace {
void RunAboutBox(LPCTSTR title, LPCTSTR nameLine, LPCTSTR makerLine, LPCTSTR webLine, LPCTSTR logoFile)
{
    CDlg_AboutRT about(title, nameLine, makerLine, webLine, logoFile);
    about.DoModal();
}
}  // namespace

void InstallApplicationWindows()
{
    CVelloranApp::SetMainWindowMaker(&CreateApplicationWindows);
    CXWinApp::SetAboutBoxRunner(&RunAboutBox);
}

BOOL CreateApplicationWindows(CVelloranApp& app)
{
    auto* docTemplate = new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                              RUNTIME_CLASS(CViewFormPrincipale));
    app.AddDocTemplate(docTemplate);  // the application owns it from here

    // The frame deletes itself when its window goes; before that the application holds it.
    auto* frame = new CMainFrame;
    platform::ui::DeletionWatch watch(frame);
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // A window that was made and failed has taken the frame along already.
        if (!watch.Deleted())
            delete frame;
        return FALSE;
    }
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    int width = 0, height = 0;
    if (CVelloranApp::ReadCommandLineSize(app.m_lpCmdLine, width, height)) {
        frame->MoveWindow(0, 0, width, height, TRUE);
    }
    frame->UpdateWindow();
    OfferFirstRunSearch();
    return TRUE;
}
