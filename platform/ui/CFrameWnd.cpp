/*
 * Implements a top-level or child frame window that holds control bars along its edges and a view
 * in the pane area. LoadFrame creates the window through Create. The frame's WM_CREATE builds the
 * view from the CCreateContext and lays out; LoadFrame then loads the menu, accelerators and icon
 * from the same resource id. RecalcLayout strips the visible bars off the client area in child
 * order and gives what is left to the pane. Commands go to the active view, then the frame, then
 * the application. Title changes wait for the idle message through a pending flag, and closing
 * handles the documents before the window, after which PostNcDestroy deletes the frame.
 */
#include "platform/ui/CFrameWnd.h"

#include <cstring>

#include "platform/ui/controls/CToolTipCtrl.h"

#include "platform/ui/CDockBar.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/internal/WindowHooks.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace platform::ui {

// Takes the resource string up to its first newline as the frame's base title: "Editor\nDoc" gives
// "Editor", and a string with no newline is used whole. A missing string leaves the zeroed buffer,
// so the title is empty.
CString LoadFrameTitle(UINT id)
{
    char text[512] = {};
    ::LoadString(nullptr, id, text, sizeof text);
    CString title = text;
    int newline = title.Find('\n');
    return newline < 0 ? title : title.Left(newline);
}

void LoadFrameResources(CFrameWnd& frame, UINT id)
{
    // A child frame (an MDI child) carries no menu: one loaded for it would only be lost.
    if (!(frame.GetStyle() & WS_CHILD))
        if (HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(id)))
            frame.SetMenu(CMenu::FromHandle(menu));
    // Accelerators load for child frames too, because the outer frame's PreTranslateMessage tries
    // the active child's table before its own.
    frame.m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(id));
    // The same icon stands big in the switcher and small in the title bar.
    if (HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(id))) {
        frame.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        frame.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

}  // namespace platform::ui

// Walks up the parent chain and returns the nearest window in the permanent map that is a
// CFrameWnd. A view inside a child frame therefore gets the child, not the main frame, and the
// result is null when there is no such window.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (CWnd* w = FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(w);
    return nullptr;
}

CFrameWnd* GetParentFrameOf(const CWnd* wnd) { return wnd ? wnd->GetParentFrame() : nullptr; }

// Bars still listed lose their pointer to this frame, so none keeps one to the deleted object.
CFrameWnd::~CFrameWnd()
{
    for (CControlBar* bar : m_controlBars)
        bar->m_pDockSite = nullptr;
}

// A frame with no class named gets the shared frame class. Clipping children stops the frame's own
// painting from covering its bars and view.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = "AfxFrameOrView";
    // The FWS_ styles stay in the window's style: OnUpdateFrameTitle reads them from there, so a
    // derived class that clears one before creation is heard.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR,
                       DWORD exStyle, CCreateContext* context)
{
    m_strTitle = title ? title : "";
    // The default rectangle's corners are CW_USEDEFAULT: its width would overflow.
    int x = 0, y = 0, cx = 800, cy = 600;
    // rectDefault gives a window at 0,0 sized 800 by 600. Any other rect is used as given, with a
    // width of right minus left.
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    }
    // The context stays on the frame only while CreateEx runs. The watch tells whether a failed
    // creation deleted the frame object, after which no member may be touched.
    m_pCreateContext = context;
    platform::ui::DeletionWatch watch(this);
    BOOL ok = CreateEx(exStyle, className, m_strTitle, style, x, y, cx, cy, parent ? parent->m_hWnd : nullptr,
                       nullptr, context);
    // A window that was made and failed has taken the frame along.
    if (watch.Deleted())
        return FALSE;
    m_pCreateContext = nullptr;
    return ok;
}

BOOL CFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = idResource;
    CString title = platform::ui::LoadFrameTitle(idResource);
    if (!Create(nullptr, title, style, rectDefault, parent, nullptr, 0, context))
        return FALSE;
    // The menu, accelerators and icon are set on the window, so they load only after it exists; a
    // failed Create skips them.
    platform::ui::LoadFrameResources(*this, idResource);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The context passed to CreateEx arrives as the creation parameter. OnCreateClient makes the
    // view from it before the first layout places it.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context))
        return -1;
    RecalcLayout();
    return 0;
}

// With no view class in the context, the frame is made without a view and creation still succeeds.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    // The view comes from its runtime class. An object that is not a window is deleted and null is
    // returned.
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    CRect rect(0, 0, 0, 0);
    platform::ui::DeletionWatch watch(view);
    if (!view->CreateEx(0, nullptr, nullptr, AFX_WS_DEFAULT_VIEW, rect, this, id, context)) {
        // A view whose window was made and failed has deleted itself with it; one that never got
        // a window is owned by nothing else.
        if (!watch.Deleted())
            delete view;
        return nullptr;
    }
    return view;
}

// Adding the same bar twice keeps a single entry.
void CFrameWnd::AddControlBar(CControlBar* bar)
{
    if (std::find(m_controlBars.begin(), m_controlBars.end(), bar) == m_controlBars.end())
        m_controlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    m_controlBars.erase(std::remove(m_controlBars.begin(), m_controlBars.end(), bar), m_controlBars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    // Only bars that have a window are matched, by their control id.
    for (CControlBar* bar : m_controlBars)
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

CDockBar* CFrameWnd::GetDockBar(UINT id) const { return dynamic_cast<CDockBar*>(GetControlBar(id)); }

void CFrameWnd::EnableDocking(DWORD dockStyle)
{
    struct Edge {
        DWORD align;
        UINT id;
    } edges[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                 {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                 {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                 {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};
    for (const Edge& e : edges) {
        // Edges not asked for, and edges that already have a dock bar, are skipped, so a second
        // call adds only the missing ones.
        if (!(dockStyle & e.align) || GetDockBar(e.id))
            continue;
        auto* dock = new CDockBar;  // a control bar: freed by its own PostNcDestroy
        platform::ui::DeletionWatch watch(dock);
        if (!dock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | e.align, e.id) &&
            !watch.Deleted())
            delete dock;
    }
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    if (!bar || !bar->m_hWnd)
        return;
    // With no dock bar named, the bar's own alignment picks one in the order top, bottom, left,
    // right. A bar aligned both left and right goes left, and one with no alignment bit goes
    // right.
    if (dockBarId == 0) {
        DWORD align = bar->m_dwStyle & CBRS_ALIGN_ANY;
        dockBarId = align & CBRS_ALIGN_TOP      ? AFX_IDW_DOCKBAR_TOP
                    : align & CBRS_ALIGN_BOTTOM ? AFX_IDW_DOCKBAR_BOTTOM
                    : align & CBRS_ALIGN_LEFT   ? AFX_IDW_DOCKBAR_LEFT
                                                : AFX_IDW_DOCKBAR_RIGHT;
    }
    CDockBar* dock = GetDockBar(dockBarId);
    // An edge that EnableDocking never set up has no dock bar, and the bar stays where it is.
    if (!dock)
        return;
    dock->DockControlBar(bar, rect);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd)
        return;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (CDockBar* dock = bar->m_pDockBar)
        dock->RecalcRows();
    // A delayed layout posts a WM_SIZE, which OnSize turns into RecalcLayout once the message
    // queue reaches it.
    if (!delay)
        RecalcLayout();
    else
        PostMessage(WM_SIZE, SIZE_RESTORED, 0);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // The flag stops a layout from starting again while one is already running.
    if (!m_hWnd || m_inRecalcLayout)
        return;
    m_inRecalcLayout = TRUE;
    CRect area;
    GetClientRect(&area);
    // Bars in creation order along their edges: the dock bars (made first) take the outer places.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
        if (!bar || !bar->IsVisible())
            continue;
        DWORD align = bar->m_dwStyle & CBRS_ALIGN_ANY;
        bool horizontal = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        CSize size = bar->CalcFixedLayout(TRUE, horizontal);
        CRect place = area;
        // Each bar takes a strip off the remaining area. In an 800 by 600 client, a top bar 30
        // high gets 0,0,800,30 and leaves the area starting at y 30; a bottom bar 20 high then
        // gets 0,580,800,600, and the area ends at 580.
        if (align & CBRS_ALIGN_TOP) {
            place.bottom = place.top + size.cy;
            area.top = place.bottom;
        } else if (align & CBRS_ALIGN_BOTTOM) {
            place.top = place.bottom - size.cy;
            area.bottom = place.top;
        } else if (align & CBRS_ALIGN_LEFT) {
            place.right = place.left + size.cx;
            area.left = place.right;
        } else if (align & CBRS_ALIGN_RIGHT) {
            place.left = place.right - size.cx;
            area.right = place.left;
        } else {
            // A bar with no alignment bit is neither placed nor taken off the area.
            continue;
        }
        bar->MoveWindow(&place, TRUE);
    }
    // Bars larger than the client would leave a negative area, so it is clamped to zero width or
    // height.
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;
    // The pane, the child with id AFX_IDW_PANE_FIRST, fills what the bars leave, such as
    // 0,30,800,580 in the example above, adjusted by its CalcWindowRect.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) {
        CWnd* paneWnd = FromHandle(pane);
        CRect rect = area;
        paneWnd->CalcWindowRect(&rect, adjustBorder);
        paneWnd->MoveWindow(&rect, TRUE);
    }
    m_inRecalcLayout = FALSE;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized frame keeps its layout until a later WM_SIZE.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* old)
{
    // The focus goes to the active view first; with none, to an active frame other than this one;
    // otherwise the frame keeps it.
    CFrameWnd* activeChild = GetActiveFrame();
    if (m_pViewActive && m_pViewActive->m_hWnd)
        ::SetFocus(m_pViewActive->m_hWnd);
    else if (activeChild && activeChild != this && activeChild->m_hWnd)
        ::SetFocus(activeChild->m_hWnd);  // an MDI frame hands the focus on to its active child
    else
        CWnd::OnSetFocus(old);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL systemMenu)
{
    // The system menu is left alone. Other popups have their items updated through the command
    // handlers before they show.
    if (!systemMenu && popup)
        platform::ui::UpdateMenuCommandUI(this, popup, m_bAutoMenuEnable);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* notify, LRESULT* result)
{
    // Narrow and wide records begin alike up to their flags.
    const auto* tip = reinterpret_cast<const TOOLTIPTEXTA*>(notify);
    // The id is the command id, or a window handle when TTF_IDISHWND is set, which is turned into
    // that window's control id. An id of 0 gives no text and leaves the notification unhandled.
    UINT_PTR id = notify->idFrom;
    if (tip->uFlags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    if (id == 0)
        return FALSE;
    char text[512] = {};
    ::LoadString(nullptr, static_cast<UINT>(id), text, sizeof text);
    // The tip shows the part of the command's string after its first newline: "Open a file\nOpen"
    // shows "Open", and a string with no newline gives an empty tip.
    const char* newline = std::strchr(text, '\n');
    platform::ui::SetToolTipText(notify, newline ? newline + 1 : "");
    *result = 0;
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages from WM_KEYDOWN to WM_SYSCHAR can be accelerators; all others pass on
    // untranslated.
    if (msg->message < WM_KEYDOWN || msg->message > WM_SYSCHAR)
        return FALSE;
    // The active child frame's table is tried first, against this frame's window, so a child's
    // accelerator wins over the frame's for the same key.
    if (CFrameWnd* active = GetActiveFrame(); active != this && active->m_hAccelTable &&
                                               ::TranslateAccelerator(m_hWnd, active->m_hAccelTable, msg))
        return TRUE;
    return m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    // Setting the view that is already active does nothing. Otherwise the old view hears it lost
    // activation before the new one hears it gained it, and the title update waits for idle time.
    if (view == old)
        return;
    m_pViewActive = view;
    if (notify && old && old->m_hWnd)
        old->OnActivateView(FALSE, view, old);
    if (notify && view && view->m_hWnd)
        view->OnActivateView(TRUE, view, old);
    DelayUpdateFrameTitle();
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow == -1)
        cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(cmdShow);
    ::SetActiveWindow(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    // With no active view, the pane child becomes the active view without activation calls. The
    // direct OnActivateView below stands in for them once the frame shows.
    CView* view = m_pViewActive;
    if (!view)
        if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
            view = dynamic_cast<CView*>(FromHandlePermanent(pane));
    if (view && !m_pViewActive)
        SetActiveView(view, FALSE);
    // Every view of the frame gets its first update.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (makeVisible) {
        ActivateFrame();
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    if (doc)
        doc->UpdateFrameCounts();
    // The title is set now and the pending flag cleared, so the next idle pass does not set it
    // again.
    OnUpdateFrameTitle(TRUE);
    m_titlePending = FALSE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = GetActiveDocument();
    // The document's title is added only when asked for, when the frame has FWS_ADDTOTITLE and
    // when the active view has a document; otherwise the bare frame title is used.
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc)
        UpdateFrameTitleForDocument(doc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR docName)
{
    CString text;
    if (docName && *docName) {
        CString doc = docName;
        // With title "Editor", document "Notes" and m_nWindow 2, the text is "Editor - Notes:2",
        // or "Notes:2 - Editor" under FWS_PREFIXTITLE. An m_nWindow of 0 leaves the name without a
        // number.
        if (CDocument* d = GetActiveDocument(); d && m_nWindow > 0)
            doc.Format("%s:%d", docName, m_nWindow);
        text = (GetStyle() & FWS_PREFIXTITLE) ? doc + " - " + m_strTitle : m_strTitle + " - " + doc;
    } else {
        text = m_strTitle;
    }
    CString current;
    GetWindowText(current);
    // The text is set only when it differs, so repeated idle updates leave an unchanged window
    // text alone.
    if (current != text)
        SetWindowText(text);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Title updates asked for through the pending flag are applied here once per idle pass,
    // however many were asked for.
    if (m_titlePending) {
        OnUpdateFrameTitle(TRUE);
        m_titlePending = FALSE;
    }
    return 0;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A toolbar button comes with the bar's handle but is a command like a menu's.
    if (auto* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(reinterpret_cast<HWND>(lParam))); bar && bar->IsCommandSource())
        return OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr);
    // Commands from anything other than a command-source bar take the window's usual handling.
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The active view (and through it its document and template) first, then the frame.
    if (CView* view = GetActiveView(); view && view->m_hWnd && view->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // The application gets the command last, and only when RoutesToApplication allows it.
    if (RoutesToApplication())
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    return FALSE;
}

BOOL CFrameWnd::CloseDocuments()
{
    CDocument* doc = GetActiveDocument();
    // A document that refuses keeps the frame open; a frame with no active document may always
    // close here.
    if (doc && !doc->CanCloseFrame(this))
        return FALSE;
    return TRUE;
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    // Closing the main window first asks to save all modified documents and stops if that is
    // refused. Closing all the documents can destroy the frame itself, so the handle is checked
    // before DestroyWindow.
    bool isMain = app && app->m_pMainWnd == this;
    if (isMain) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (!m_hWnd)
            return;  // closing the documents closed the frame
        DestroyWindow();
        return;
    }
    if (!CloseDocuments())
        return;
    CDocument* doc = GetActiveDocument();
    // The last frame of a document closes the document (and with it this frame).
    if (doc && doc->m_bAutoDelete && doc->CountFrames() <= 1) {
        doc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    // The frame owns itself: it is deleted once its window is gone, so it must be allocated with
    // new and not used after destruction.
    delete this;
}

void CFrameWnd::OnDestroy()
{
    // Bars lose their pointer to the frame and the list is emptied, so the destructor finds
    // nothing left. Destroying the main window also clears the application's pointer to it and
    // ends the message loop.
    for (CControlBar* bar : m_controlBars)
        bar->m_pDockSite = nullptr;
    m_controlBars.clear();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    CWnd::OnDestroy();
}
