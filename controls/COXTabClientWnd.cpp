/*
 * Couples a tab strip with an MDI frame's client window. Attach subclasses the existing MDI
 * client, creates the strip as a child of the frame, and has the frame redo its layout. That
 * layout reaches CalcWindowRect, which places the strip over the area it is given and shrinks the
 * client to the strip's page area in one deferred batch. Each intercepted MDI message runs the
 * default handling, then posts a refresh to the strip, so the tabs are rebuilt after the message
 * instead of during it. Detach undoes these steps in reverse.
 */
#include "controls/COXTabClientWnd.h"

IMPLEMENT_DYNAMIC(COXTabClientWnd, CWnd)

BEGIN_MESSAGE_MAP(COXTabClientWnd, CWnd)
ON_MESSAGE(WM_MDICREATE, OnMDICreate)
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
ON_MESSAGE(WM_MDIDESTROY, OnMDIDestroy)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

COXTabClientWnd::~COXTabClientWnd()
{
    // Once the client is gone the frame may be gone too, so only a living client is detached.
    if (m_hWnd && ::IsWindow(m_hWnd))
        Detach();
}

BOOL COXTabClientWnd::Attach(CMDIFrameWnd* frame, DWORD tabStyle)
{
    if (m_frame || !frame || !frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return FALSE;
    if (!SubclassWindow(frame->m_hWndMDIClient))
        return FALSE;
    // Set only after subclassing succeeds, so the Detach below sees an attachment to undo.
    m_frame = frame;
    m_tab.m_owner = this;
    // The strip lies beneath the MDI client it frames: its own repaints must not cover the client.
    if (!m_tab.Create(tabStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSNEVER, CRect(0, 0, 0, 0), frame,
                      COXTabWorkspace::kControlId)) {
        // Unsubclasses the client again, because m_frame is already set.
        Detach();
        return FALSE;
    }
    // The relayout places the strip and the client before the tabs are filled.
    frame->RecalcLayout(TRUE);
    m_tab.UpdateContents(TRUE);
    return TRUE;
}

BOOL COXTabClientWnd::Detach()
{
    if (!m_frame)
        return FALSE;
    if (::IsWindow(m_tab.m_hWnd))
        m_tab.DestroyWindow();
    m_tab.m_owner = nullptr;
    UnsubclassWindow();
    // During shutdown the frame may already be gone. A living frame is laid out again, so the
    // client gets back the area the strip held.
    if (::IsWindow(m_frame->m_hWnd))
        m_frame->RecalcLayout(TRUE);
    m_frame = nullptr;
    return TRUE;
}

// ---- layout ----

// Tabs standing on their side: the strip is asked for its page area as if upright, and the
// insets it finds are turned back onto the area.
RECT COXTabClientWnd::LayOutVerticalButtons(HDWP& batch, RECT area)
{
    CRect given = area;
    // The strip is sized with width and height swapped so AdjustRect works on the upright layout:
    // a 400x300 area makes it 300x400.
    m_tab.SetWindowPos(nullptr, 0, 0, given.Height(), given.Width(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    int border = static_cast<int>(m_tab.GetOffset());
    CRect rotated(given.left, given.top, given.left + given.Height(), given.top + given.Width());
    rotated.DeflateRect(border, border);
    CRect result = given;
    result.DeflateRect(border, border);
    DWORD style = m_tab.GetStyle();
    DWORD sideways = TCS_VERTICAL | (style & TCS_RIGHT);
    // The vertical flags are removed only while AdjustRect runs, then restored.
    m_tab.ModifyStyle(sideways, 0);
    CRect page = rotated;
    m_tab.AdjustRect(FALSE, &page);
    m_tab.ModifyStyle(0, sideways);
    // Upright insets turn onto the sides. With tabs on the left, the upright top inset (the tab
    // row) becomes the left inset; with TCS_RIGHT the left edge keeps only the border. Example:
    // page.top 24 and page.left 2 above rotated give left +24 and top +2.
    int left = (style & TCS_RIGHT) ? result.left : result.left + (page.top - rotated.top);
    int top = result.top + (page.left - rotated.left);
    result = CRect(left, top, left + page.Height(), top + page.Width());
    batch = ::DeferWindowPos(batch, m_tab.m_hWnd, nullptr, given.left, given.top, given.Width(), given.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
}

void COXTabClientWnd::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    // Room for two moves, the strip and the client, applied together.
    HDWP batch = ::BeginDeferWindowPos(2);
    // Without a visible strip, the client takes the whole area unchanged.
    if (::IsWindow(m_tab.m_hWnd) && (m_tab.GetStyle() & WS_VISIBLE)) {
        DWORD style = m_tab.GetStyle();
        CRect area = *clientRect;
        if ((style & TCS_BUTTONS) && (style & TCS_VERTICAL)) {
            area = LayOutVerticalButtons(batch, area);
        } else {
            batch = ::DeferWindowPos(batch, m_tab.m_hWnd, nullptr, area.left, area.top, area.Width(), area.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
            InsetByBorder(area, static_cast<int>(m_tab.GetOffset()));
            if ((style & TCS_BUTTONS) && (style & TCS_BOTTOM)) {
                // Buttons along the bottom: the strip's upright page area, its top inset moved to
                // the bottom.
                m_tab.ModifyStyle(TCS_BOTTOM, 0);
                CRect page = area;
                m_tab.AdjustRect(FALSE, &page);
                m_tab.ModifyStyle(0, TCS_BOTTOM);
                // Example: area 0..300, page top 30 and bottom 298 give topInset 30, so the client
                // spans 0..268 and the buttons sit below it.
                int topInset = page.top - area.top;
                area = CRect(page.left, page.top - topInset, page.right, page.bottom - topInset);
            } else {
                m_tab.AdjustRect(FALSE, &area);
            }
        }
        // A frame too small for the strip would give a negative size.
        if (area.Width() < 0 || area.Height() < 0)
            area.SetRectEmpty();
        // Shows the strip without activating it.
        m_tab.ShowWindow(SW_SHOWNA);
        *clientRect = area;
    }
    batch = ::DeferWindowPos(batch, m_hWnd, nullptr, clientRect->left, clientRect->top,
                             clientRect->right - clientRect->left, clientRect->bottom - clientRect->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    ::EndDeferWindowPos(batch);
    // The base class then applies adjustType to the client's rectangle.
    CWnd::CalcWindowRect(clientRect, adjustType);
}

// ---- the MDI client's messages ----

void COXTabClientWnd::RequestRefresh()
{
    // Posted, not sent, so the refresh runs after the current message is handled.
    m_tab.PostMessage(WM_TIMER, COXTabWorkspace::kRefreshTimer);
}

LRESULT COXTabClientWnd::OnMDICreate(WPARAM, LPARAM)
{
    // Default runs first so the new child exists; the selection is cleared until the refresh.
    LRESULT created = Default();
    if (created) {
        m_tab.SetCurSel(-1);
        RequestRefresh();
    }
    return created;
}

LRESULT COXTabClientWnd::OnMDIActivate(WPARAM wParam, LPARAM)
{
    LRESULT result = Default();
    // wParam is the child being activated; a child without a tab leaves the selection unchanged.
    int index = m_tab.FindTabItem(reinterpret_cast<HWND>(wParam));
    if (index != -1)
        m_tab.SetCurSel(index);
    RequestRefresh();
    return result;
}

LRESULT COXTabClientWnd::OnMDIDestroy(WPARAM wParam, LPARAM)
{
    // The tab is removed before Default destroys the child, while its handle is still valid.
    if (HWND child = reinterpret_cast<HWND>(wParam); ::IsWindow(child))
        m_tab.RemoveTabItem(CWnd::FromHandle(child), TRUE);
    LRESULT result = Default();
    RequestRefresh();
    return result;
}

void COXTabClientWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    m_forceRecalc = TRUE;
    RequestRefresh();
}

void COXTabClientWnd::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    // A nonzero status means the parent was shown or hidden. Only a direct show or hide is
    // mirrored, and it sets the strip's style bit without a show message or a repaint.
    if (status != 0 || !::IsWindow(m_tab.m_hWnd))
        return;
    LONG_PTR style = ::GetWindowLongPtr(m_tab.m_hWnd, GWL_STYLE);
    style = show ? (style | WS_VISIBLE) : (style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    ::SetWindowLongPtr(m_tab.m_hWnd, GWL_STYLE, style);
}
