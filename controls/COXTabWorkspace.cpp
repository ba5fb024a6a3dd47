/*
 * Keeps a tab control in step with the MDI child frames of the frame reached through m_owner. A
 * repeating timer calls UpdateContents, which walks the MDI client's children to add, rename or
 * drop tabs and to select the active child's tab. m_entries runs parallel to the control's items,
 * index for index, and the optional "..." tab always sits after the last entry. Selection
 * notifications either call m_destination or activate the matching child with WM_MDIACTIVATE. The
 * non-client handlers shrink the client area by m_offset and draw a sunken border in the freed
 * ring. OnCreate must succeed before the timer, image list or drop target are in use.
 */
#include "controls/COXTabWorkspace.h"

#include "controls/COXTabClientWnd.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CPaintDC.h"

IMPLEMENT_DYNAMIC(COXTabWorkspace, CTabCtrl)

BEGIN_MESSAGE_MAP(COXTabWorkspace, CTabCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_REFLECT(TCN_SELCHANGING, OnSelChanging)
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

namespace {

// Added after every child tab, so whenever it is shown its index equals m_entries.GetSize().
constexpr const char* kExtraTabText = "...";

CString ClassNameOf(HWND hwnd)
{
    // Starts empty so that a failed GetClassName leaves an empty name; longer class names are cut
    // to fit the buffer.
    char name[512] = "";
    ::GetClassName(hwnd, name, sizeof name);
    return name;
}

}  // namespace

void InsetByBorder(RECT& r, int width)
{
    // With width 3, a rect from top 0 to bottom 10 becomes 3 to 7; a rect 5 high fails 5 > 6, so
    // top moves to bottom and the height becomes 0.
    if (r.bottom - r.top > 2 * width) {
        r.top += width;
        r.bottom -= width;
    } else {
        r.top = r.bottom;
    }
    if (r.right - r.left > 2 * width) {
        r.left += width;
        r.right -= width;
    } else {
        r.left = r.right;
    }
}

// ---- creation and destruction ----

int COXTabWorkspace::OnCreate(LPCREATESTRUCT cs)
{
    // Any failure returns -1, which makes window creation fail.
    if (CTabCtrl::OnCreate(cs) == -1 || !SetTimer(kRefreshTimer, kRefreshPeriod))
        return -1;
    // Small-icon sized, masked, 8-bit images, starting with room for 4 and growing by 4; ImageOf
    // fills it.
    if (!m_images.Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ILC_MASK | ILC_COLOR8, 4, 4))
        return -1;
    // FALSE asks for no redraw, since the control has no tabs yet.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetImageList(&m_images);
    // From here on a drag over the strip reaches COXTabWorkspaceDropTarget::OnDragOver, which
    // activates the tab under the cursor.
    m_dropTarget.Register(this);
    return 0;
}

void COXTabWorkspace::OnDestroy()
{
    CTabCtrl::OnDestroy();
    m_images.DeleteImageList();
    KillTimer(kRefreshTimer);
    // Entries and icons are cleared together with the image list, so a recreated window starts
    // with no tabs and image indices start again at 0.
    m_entries.RemoveAll();
    m_icons.RemoveAll();
}

// ---- the extra tab and the lock ----

int COXTabWorkspace::AddExtraTab(COXTabMsgDestination* destination)
{
    // When the tab is already shown, nothing changes, not even the destination.
    if (m_extraTabShown)
        return 0;
    CString text = kExtraTabText;
    TCITEM item{};
    item.mask = TCIF_TEXT;
    // TCITEM needs a writable pointer; text outlives InsertItem, so the pointer stays valid for
    // the call.
    item.pszText = text.GetBuffer();
    int index = static_cast<int>(InsertItem(GetItemCount(), &item));
    m_extraTabShown = 1;
    m_destination = destination;
    return index;
}

void COXTabWorkspace::RemoveExtraTab()
{
    // The item is deleted only when there is exactly one more item than entries; otherwise only
    // the flag is cleared. m_destination is kept.
    m_extraTabShown = 0;
    int count = GetItemCount();
    if (count > 0 && count == m_entries.GetSize() + 1)
        DeleteItem(count - 1);
}

// ---- frame and border ----

CMDIFrameWnd* COXTabWorkspace::GetMDIFrame() const { return m_owner ? m_owner->GetMDIFrame() : nullptr; }

void COXTabWorkspace::RecalcFrameLayout()
{
    CMDIFrameWnd* frame = GetMDIFrame();
    // A frame object whose window is gone is not laid out.
    if (frame && ::IsWindow(frame->m_hWnd))
        frame->RecalcLayout(TRUE);
}

void COXTabWorkspace::SetOffset(DWORD width, BOOL recalculate)
{
    m_offset = width;
    if (!::IsWindow(m_hWnd))
        return;
    // SWP_FRAMECHANGED sends WM_NCCALCSIZE, so OnNcCalcSize applies the new width at once.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (recalculate && GetMDIFrame())
        GetMDIFrame()->RecalcLayout(TRUE);
}

void COXTabWorkspace::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    CTabCtrl::OnNcCalcSize(calcValidRects, params);
    // Shrinks the client rect that the default calculation returned. With width 2, a 100 by 30
    // rect becomes 96 by 26, leaving a 2-pixel ring that OnNcPaint draws.
    InsetByBorder(params->rgrc[0], static_cast<int>(m_offset));
}

void COXTabWorkspace::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    // The client rect is moved into window coordinates, where the window's own origin is 0,0, so
    // both rects can be used with the window DC.
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    // A client area collapsed by InsetByBorder has nothing to exclude, and the whole window gets
    // painted.
    if (client.top < client.bottom)
        dc.ExcludeClipRect(&client);
    // Erases only the border ring; the client area is clipped out, so the tabs are not overdrawn.
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    // Shadow on the top and left with highlight on the bottom and right gives a sunken look.
    dc.Draw3dRect(&window, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

// ---- the refresh ----

void COXTabWorkspace::OnTimer(UINT_PTR id)
{
    if (id == kRefreshTimer)
        UpdateContents(TRUE);
    else
        CTabCtrl::OnTimer(id);
}

void COXTabWorkspace::UpdateContents(BOOL addNewWindows)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        return;
    // Starts from the owner's forced-recalc flag, so a forced layout happens even when nothing
    // changed. The flag is cleared only once a layout is done.
    BOOL changed = m_owner->m_forceRecalc;
    int activeIndex = -1;
    // With no active child, no window is examined and the tabs stay as they are.
    if (CMDIChildWnd* active = frame->MDIGetActive()) {
        // Walks every sibling of the active child, which means every child of the MDI client, in
        // z-order.
        for (HWND h = ::GetWindow(active->m_hWnd, GW_HWNDFIRST); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CWnd* child = CWnd::FromHandle(h);
            CString text = GetTabText(child);
            int index = FindTabItem(h);
            if (index == -1) {
                // A window refused here (a hidden child) is offered again at every refresh, and
                // so makes every refresh lay the frame out.
                if (addNewWindows) {
                    AddTabItem(child, FALSE, TRUE);
                    changed = TRUE;
                }
            } else if (child->GetStyle() & WS_VISIBLE) {
                // Only a visible child that already has a tab can become the selection.
                if (h == active->m_hWnd)
                    activeIndex = index;
                if (m_entries[index].text != text) {
                    m_entries[index].text = text;
                    TCITEM item{};
                    item.mask = TCIF_TEXT;
                    item.pszText = text.GetBuffer();
                    SetItem(index, &item);
                    changed = TRUE;
                }
            } else {
                // An existing tab whose child is now hidden is removed. If the child is shown
                // again, it comes back as a new tab at the end.
                RemoveTabItem(child, FALSE);
                changed = TRUE;
            }
        }
    }
    // SetCurSel from code raises no TCN_SELCHANGE, so OnSelChange does not run and no activation
    // loops back.
    bool selectionMoved = activeIndex != -1 && activeIndex != GetCurSel();
    if (selectionMoved)
        SetCurSel(activeIndex);
    if (selectionMoved || changed) {
        RecalcFrameLayout();
        m_owner->m_forceRecalc = FALSE;
    }
}

int COXTabWorkspace::ImageOf(HICON icon)
{
    if (!icon)
        return -1;
    // m_icons and m_images grow together, so icon i in m_icons is image i. An icon seen before
    // reuses its image, and a null icon gives -1, which means no image.
    for (INT_PTR i = 0; i < m_icons.GetSize(); ++i)
        if (m_icons[i] == icon)
            return static_cast<int>(i);
    m_images.Add(icon);
    return static_cast<int>(m_icons.Add(icon));
}

BOOL COXTabWorkspace::AddTabItem(CWnd* child, BOOL redraw, BOOL onlyVisible)
{
    // Only windows with WS_EX_MDICHILD get a tab; others are refused with FALSE.
    if (!child || !(child->GetExStyle() & WS_EX_MDICHILD))
        return FALSE;
    if (onlyVisible && !(child->GetStyle() & WS_VISIBLE))
        return FALSE;
    TAB_ITEM_ENTRY entry;
    entry.windowClass = ClassNameOf(child->m_hWnd);
    // The big icon is shrunk to small-icon size by the image list. A window with no icon gets
    // image -1.
    int image = ImageOf(reinterpret_cast<HICON>(child->SendMessage(WM_GETICON, ICON_BIG)));
    entry.text = GetTabText(child);
    CString text = entry.text;
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text.GetBuffer();
    item.iImage = image;
    InsertItem(static_cast<int>(m_entries.GetSize()), &item);  // in front of the extra tab
    // The first tab placed into an empty strip repaints the whole strip when redraw is asked for.
    if (m_entries.IsEmpty() && redraw)
        Invalidate(TRUE);
    entry.window = child;
    entry.hwnd = child->m_hWnd;
    // The entry is appended after InsertItem at the same index, which keeps entries and tab items
    // aligned.
    m_entries.Add(entry);
    if (redraw)
        RecalcFrameLayout();
    return TRUE;
}

BOOL COXTabWorkspace::RemoveTabItem(CWnd* child, BOOL redraw)
{
    int index = FindTabItem(child);
    if (index == -1)
        return FALSE;
    // The same index is removed from both the control and m_entries, and later tabs shift down by
    // one in both.
    DeleteItem(index);
    m_entries.RemoveAt(index);
    if (redraw)
        RecalcFrameLayout();
    return TRUE;
}

int COXTabWorkspace::FindTabItem(HWND child) const
{
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        if (m_entries[i].hwnd == child && m_entries[i].windowClass == ClassNameOf(child))
            return static_cast<int>(i);
    return -1;
}

int COXTabWorkspace::FindTabItem(const CWnd* child) const { return child ? FindTabItem(child->m_hWnd) : -1; }

CString COXTabWorkspace::GetTabText(CWnd* child) const
{
    CString text;
    child->GetWindowText(text);
    if (!text.IsEmpty())
        return text;
    // FromHandlePermanent yields null for windows without a permanent object, and the cast yields
    // null for non-frames. In both cases the document title is skipped.
    if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(child->m_hWnd)))
        if (CDocument* document = frame->GetActiveDocument())
            text = document->GetTitle();
    if (text.IsEmpty())
        child->GetWindowText(text);
    return text;
}

// ---- selection ----

void COXTabWorkspace::ActivateChild(int index)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    // A HitTest miss (-1), the "..." tab's index and a destroyed child all do nothing.
    if (!frame || index < 0 || index >= m_entries.GetSize() || !::IsWindow(m_entries[index].hwnd))
        return;
    ::SendMessage(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_entries[index].hwnd), 0);
}

void COXTabWorkspace::ActivateChildAt(CPoint point)
{
    TCHITTESTINFO hit{};
    hit.pt = point;
    // HitTest takes the point in the strip's client coordinates and returns -1 when no tab lies
    // under it.
    ActivateChild(HitTest(&hit));
}

// A nonzero result to TCN_SELCHANGING cancels the change, so while locked every click on a tab is
// refused.
void COXTabWorkspace::OnSelChanging(NMHDR*, LRESULT* result) { *result = m_tabChangeLocked; }

BOOL COXTabWorkspace::OnSelChange(NMHDR*, LRESULT* result)
{
    int selected = GetCurSel();
    if (selected >= 0) {
        // The "..." tab is recognised by its index, one past the last entry.
        if (m_extraTabShown && selected == m_entries.GetSize()) {
            if (m_destination)
                m_destination->OnExtraTabSelected();
        } else {
            ActivateChild(selected);
        }
    }
    // The frame is laid out after every selection change, including a change to the "..." tab.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->RecalcLayout(TRUE);
    *result = 0;
    return FALSE;  // the frame hears of the change too
}

// A double click does nothing beyond the click before it.
void COXTabWorkspace::OnLButtonDblClk(UINT, CPoint) {}
