#pragma once
// The MDI frame: its pane is the MDI client, whose class procedure owns the child frames. Commands
// go to the active child first (its view, document and template), then to this frame.

#include "platform/ui/CFrameWnd.h"

class CMDIChildWnd;
class CMenu;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    HWND m_hWndMDIClient = nullptr;

    BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu);

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDINext();

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // The accelerators, then the keys that activate the next child (Ctrl+F6, Ctrl+Tab) or the
    // previous one (with Shift).
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    BOOL CloseDocuments() override { return TRUE; }
};

// The MDI client's keys: Ctrl+F6 and Ctrl+Tab activate the next child, with Shift the previous
// one; TRUE when the message was one of them.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);

namespace platform::ui {
// Registers the "MDIClient" class (done once, by the first MDI frame).
void RegisterMdiClientClass();
}
