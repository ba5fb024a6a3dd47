#pragma once
// A child frame inside an MDI frame. It is created, activated, maximised and destroyed through
// messages to the MDI client, so an object subclassing the client sees every one of them.

#include "platform/ui/CFrameWnd.h"

class CMDIFrameWnd;

// WM_MDIACTIVATE as the child gets it: whether it is the one activated, and both windows.
TROV_MSG_THUNK(ThunkMDIActivate, void(BOOL, CWnd*, CWnd*),
               HWND activated = reinterpret_cast<HWND>(m.lParam);
               (t->*F)(activated == t->m_hWnd, WndFromHandle(activated),
                       WndFromHandle(reinterpret_cast<HWND>(m.wParam)));
               return 0;)
#define ON_WM_MDIACTIVATE() TROV_WM_ENTRY(WM_MDIACTIVATE, ThunkMDIActivate, OnMDIActivate)

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    // parent: the MDI frame (null: the application's main window).
    virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* parent = nullptr,
                        CCreateContext* context = nullptr);
    BOOL LoadFrame(UINT idResource, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // Translates no accelerators: the MDI frame translates this child's, in its own context.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL RoutesToApplication() const override { return FALSE; }
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);

    DECLARE_MESSAGE_MAP()
};
