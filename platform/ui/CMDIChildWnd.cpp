/*
 * Runs a child frame whose window the MDI client creates, and whose activation, maximising,
 * restoring and destruction are all sent to its parent, the client. Create packs the creation
 * context into an MDICREATESTRUCT, marks this object as pending so the new window binds to it, and
 * sends WM_MDICREATE. OnCreate unpacks that context before the frame's own creation runs.
 * Activation and title changes each ask the MDI frame for a title update at idle time, because its
 * title shows the active child's document.
 */
#include "platform/ui/CMDIChildWnd.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/internal/WindowHooks.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CREATE()
ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    // With no parent given, the application's main window is used, and only if it is an MDI frame.
    if (!parent) {
        CWinApp* app = AfxGetApp();
        parent = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    }
    // Fails without a client to create into, or when this object already has a window.
    if (!parent || !parent->m_hWndMDIClient || m_hWnd)
        return FALSE;
    m_strTitle = title ? title : "";
    // A left of CW_USEDEFAULT makes all four values default, so the client picks both place and
    // size.
    bool byDefault = rect.left == CW_USEDEFAULT;
    CREATESTRUCT cs{nullptr, nullptr, nullptr, parent->m_hWndMDIClient,
                    byDefault ? CW_USEDEFAULT : static_cast<int>(rect.bottom - rect.top),
                    byDefault ? CW_USEDEFAULT : static_cast<int>(rect.right - rect.left),
                    byDefault ? CW_USEDEFAULT : static_cast<int>(rect.top),
                    byDefault ? CW_USEDEFAULT : static_cast<int>(rect.left), static_cast<LONG>(style), m_strTitle,
                    className, WS_EX_MDICHILD};
    // PreCreateWindow may change cs, so the MDI record is built from cs only afterwards.
    if (!PreCreateWindow(cs))
        return FALSE;
    MDICREATESTRUCT mcs{cs.lpszClass, cs.lpszName, nullptr, cs.x, cs.y, cs.cx, cs.cy, static_cast<DWORD>(cs.style),
                        reinterpret_cast<LPARAM>(context)};
    // The client creates the window; it binds to this object as it is made.
    platform::ui::SetPendingObject(this);
    auto hwnd = reinterpret_cast<HWND>(
        ::SendMessage(parent->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    platform::ui::SetPendingObject(nullptr);
    // Success needs the returned handle to be the one bound to this object, not just any new
    // window.
    return hwnd != nullptr && hwnd == m_hWnd;
}

BOOL CMDIChildWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = idResource;
    CString title = platform::ui::LoadFrameTitle(idResource);
    // A parent that is not an MDI frame becomes null here, so Create falls back to the main
    // window.
    if (!Create(nullptr, title, style, rectDefault, dynamic_cast<CMDIFrameWnd*>(parent), context))
        return FALSE;
    // The resources are loaded only once the window exists.
    platform::ui::LoadFrameResources(*this, idResource);
    return TRUE;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg)
{
    // A child has no menu, and a command sent to it would take only its own route (view,
    // document, child), never reaching the handlers of the MDI frame or the application. The MDI
    // frame, later in the walk, translates this child's table in its own context instead.
    return CWnd::PreTranslateMessage(msg);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT cs)
{
    // The client passes its creation record; the frame's context travels inside it.
    CREATESTRUCT inner = *cs;
    auto* mcs = static_cast<MDICREATESTRUCT*>(cs->lpCreateParams);
    // With no MDI record, the frame is created without a context.
    inner.lpCreateParams = mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
    return CFrameWnd::OnCreate(&inner);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Destroying through the client lets it move activation to a neighbour before the window goes.
    MDIDestroy();
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = ::GetParent(m_hWnd);
    // The client is the parent and the MDI frame is the client's parent; the result is null if
    // that window has no permanent MDI frame object.
    return dynamic_cast<CMDIFrameWnd*>(FromHandlePermanent(::GetParent(client)));
}

// Each of these goes through the client, so an object subclassing the client sees it.
void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    // The default (-1) and SW_SHOWNORMAL both become a plain SW_SHOW.
    if (cmdShow == -1 || cmdShow == SW_SHOWNORMAL)
        cmdShow = SW_SHOW;
    ShowWindow(cmdShow);
    MDIActivate();
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*)
{
    CView* view = GetActiveView();
    if (view)
        view->OnActivateView(activate, activate ? view : nullptr, activate ? nullptr : view);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc) {
        CString title = doc->GetTitle();
        // A document shown in more than one frame gets the frame's number, e.g. "Report" in window
        // 2 becomes "Report:2".
        if (m_nWindow > 0)
            title.Format("%s:%d", static_cast<const char*>(doc->GetTitle()), m_nWindow);
        CString current;
        GetWindowText(current);
        // The text is set only when it differs.
        if (current != title)
            SetWindowText(title);
    } else {
        CFrameWnd::OnUpdateFrameTitle(addToTitle);
    }
    // The MDI frame's title includes this child's document, so it is redone too.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->DelayUpdateFrameTitle();
}
