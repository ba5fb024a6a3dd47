/*
 * Implements an owner-drawn tab strip that keeps three per-tab arrays (enabled flags, closable
 * flags, data pointers) aligned by index with the control's items, while a tab's page window
 * travels in the item's parameter. Every insert path funnels through InsertTabItem, which pads
 * closable text and inserts array entries at the index the control reports; deletion removes the
 * entries, then the page, then the item. SelectTab swaps pages silently, whereas user clicks run
 * OnSelChanging to record the old tab and OnSelChange to show the new page or revert, then notify
 * the parent. A self-restarting timer samples the cursor into the hot-tab fields that DrawItem and
 * OnClick read.
 */
#include "controls/CXTabCtrl.h"

#include <cstring>

#include "app/ProgramGlobals.h"
#include "platform/ui/Input.h"

IMPLEMENT_DYNAMIC(CXTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CXTabCtrl, CTabCtrl)
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_SIZE()
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChanging)
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

namespace {

// Closable tabs end with these blanks while close crosses are on, which keeps the centred text
// clear of the cross.
constexpr const char* kCloseBlanks = "    ";
constexpr COLORREF kHotCloseText = RGB(255, 0, 0);

}  // namespace

CXTabCtrl::CXTabCtrl(BYTE closeCrosses, BYTE charset) : m_charset(charset), m_closeCrosses(closeCrosses) {}

// Delegates with closeCrosses set to 1.
CXTabCtrl::CXTabCtrl(BYTE charset) : CXTabCtrl(1, charset) {}

// Pages are not destroyed here; only DeleteTab and DeleteAllTabs destroy and delete them.
CXTabCtrl::~CXTabCtrl()
{
    m_tabEnabled.RemoveAll();
    m_tabClosable.RemoveAll();
    m_tabData.RemoveAll();
    m_font.DeleteObject();
}

BOOL CXTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    BOOL created = CTabCtrl::Create(style, rect, parent, id);
    // The font is built even when creation failed but applied only on success; a height of -11
    // asks GDI for a character height, not a cell height, of 11 logical units.
    m_font.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, m_charset, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
    if (created)
        SetFont(&m_font, TRUE);
    return created;
}

BOOL CXTabCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // Forcing TCS_OWNERDRAWFIXED routes the painting of every tab through DrawItem.
    cs.style |= WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED;
    return CTabCtrl::PreCreateWindow(cs);
}

void CXTabCtrl::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    // Controls subclassed from a dialog skip PreCreateWindow, so owner draw is added here too.
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

// ---- tabs ----

CString CXTabCtrl::DecoratedText(LPCSTR text, BOOL closable) const
{
    // With crosses on, a closable "Log" is stored as "Log" plus the four kCloseBlanks; a NULL text
    // becomes empty before padding.
    CString decorated = text ? text : "";
    if (m_closeCrosses && closable)
        decorated += kCloseBlanks;
    return decorated;
}

// A tab item of text and image, with the page as its parameter when there is one; text stays the
// owner of the characters.
TCITEM CXTabCtrl::TabItem(CString& text, int image, CWnd* page)
{
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // The pointer stays valid only while text lives unchanged, so callers keep the CString alive
    // until the item has been used.
    item.pszText = text.GetBuffer();
    item.iImage = image;
    if (page) {
        item.mask |= TCIF_PARAM;
        item.lParam = reinterpret_cast<LPARAM>(page);
    }
    return item;
}

void CXTabCtrl::AddTab(CWnd* page, LPCSTR text, int image, BOOL closable)
{
    // The tracked count is the end of the strip, so AddTab always appends.
    int index = static_cast<int>(m_tabEnabled.GetSize());
    CString copy = text ? text : "";
    TCITEM item = TabItem(copy, image, page);
    InsertTabItem(index, &item, closable);
    copy.ReleaseBuffer();
    if (!page)
        return;
    // The page is moved to m_pageOrigin and then resized to PageRect; only the very first tab's
    // page starts visible.
    PlacePageAtOrigin(page);
    page->ShowWindow(index == 0 ? SW_SHOW : SW_HIDE);
    CRect rect = PageRect();
    page->MoveWindow(&rect, TRUE);
}

LONG CXTabCtrl::InsertTabItem(int index, TCITEM* item, BOOL closable)
{
    // A copy, so the caller's item is untouched while its text is swapped for the padded one.
    TCITEM decorated = *item;
    CString text = DecoratedText((item->mask & TCIF_TEXT) ? item->pszText : "", closable);
    decorated.pszText = text.GetBuffer();
    LONG inserted = InsertItem(index, &decorated);
    text.ReleaseBuffer();
    // The per-tab entries go where the tab went, so each tab keeps its own flags and data.
    if (inserted >= 0 && inserted <= m_tabEnabled.GetSize()) {
        m_tabEnabled.InsertAt(inserted, TRUE);
        m_tabClosable.InsertAt(inserted, closable ? 1 : 0);
        m_tabData.InsertAt(inserted, static_cast<LPVOID>(nullptr));
    }
    return inserted;
}

int CXTabCtrl::InsertTab(int index, LPCSTR text, BOOL closable)
{
    CString copy = text ? text : "";
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = copy.GetBuffer();
    return static_cast<int>(InsertTabItem(index, &item, closable));
}

int CXTabCtrl::InsertTabWithImage(int index, LPCSTR text, int image, BOOL closable)
{
    CString copy = text ? text : "";
    TCITEM item = TabItem(copy, image, nullptr);
    return static_cast<int>(InsertTabItem(index, &item, closable));
}

int CXTabCtrl::InsertTabWithData(int index, LPCSTR text, LPVOID data, BOOL closable)
{
    // InsertTabItem put a null at the returned index, which is overwritten here.
    int inserted = InsertTab(index, text, closable);
    if (inserted >= 0)
        m_tabData[inserted] = data;
    return inserted;
}

BOOL CXTabCtrl::SetTabItem(int index, TCITEM* item)
{
    TCITEM decorated = *item;
    // The closable flag comes from the stored array, so a retexted tab keeps its padding; index
    // must already be tracked.
    CString text = DecoratedText((item->mask & TCIF_TEXT) ? item->pszText : "", m_tabClosable[index]);
    decorated.pszText = text.GetBuffer();
    BOOL ok = SetItem(index, &decorated);
    text.ReleaseBuffer();
    return ok;
}

void CXTabCtrl::SetTab(int index, CWnd* page, LPCSTR text, int image)
{
    CString copy = text ? text : "";
    // The new page is hidden first; the current tab's page is then shown, so replacing the
    // selected tab's page makes the new one visible. The tab is also re-enabled.
    TCITEM item = TabItem(copy, image, page);
    SetTabItem(index, &item);
    if (page) {
        PlacePageAtOrigin(page);
        page->ShowWindow(SW_HIDE);
    }
    m_tabEnabled[index] = TRUE;
    if (CWnd* current = GetTabPage(GetCurSel()))
        current->ShowWindow(SW_SHOW);
}

void CXTabCtrl::DestroyPage(int index)
{
    // The page is read from the item's parameter, so this must run before DeleteItem removes the
    // item.
    CWnd* page = GetTabPage(index);
    if (!page)
        return;
    if (::IsWindow(page->m_hWnd))
        page->DestroyWindow();
    // delete is why handed-over pages must be heap objects.
    delete page;
}

void CXTabCtrl::DeleteTab(int index)
{
    // Arrays go first, but the page lookup still works because the item itself is deleted last.
    m_tabEnabled.RemoveAt(index);
    m_tabClosable.RemoveAt(index);
    m_tabData.RemoveAt(index);
    DestroyPage(index);
    DeleteItem(index);
}

BOOL CXTabCtrl::DeleteAllTabs()
{
    m_tabEnabled.RemoveAll();
    m_tabClosable.RemoveAll();
    m_tabData.RemoveAll();
    // Items still exist during this loop, so GetItemCount and GetTabPage see every tab before
    // DeleteAllItems.
    for (int i = 0; i < GetItemCount(); ++i)
        DestroyPage(i);
    return DeleteAllItems();
}

// ---- selection ----

BOOL CXTabCtrl::SelectTab(int index)
{
    int current = GetCurSel();
    // Reselecting the current tab succeeds even when it is disabled.
    if (index == current)
        return TRUE;
    if (!m_tabEnabled[index])
        return FALSE;
    if (CWnd* page = GetTabPage(current))
        page->ShowWindow(SW_HIDE);
    SetCurSel(index);
    if (CWnd* page = GetTabPage(index))
        page->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CXTabCtrl::SelectTabByText(LPCSTR text)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        // Texts longer than 64 characters are cut and so never match. The stored text includes any
        // close blanks, so with crosses on, a closable tab matches only a text carrying them.
        char buffer[65] = "";
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        if (GetItem(i, &item) && text && std::strcmp(buffer, text) == 0)
            return SelectTab(i);
    }
    return FALSE;
}

BOOL CXTabCtrl::SelectNextTab(BOOL forward)
{
    int step = forward ? 1 : -1;
    // With 5 tabs, the current one at 2 and tab 3 disabled, forward selects 4; from 4 forward the
    // loop ends at once and FALSE is returned.
    for (int i = GetCurSel() + step; i >= 0 && i < GetItemCount(); i += step)
        if (EnabledAt(i))
            return SelectTab(i);
    return FALSE;
}

CWnd* CXTabCtrl::GetTabPage(int index) const
{
    TCITEM item{};
    item.mask = TCIF_PARAM;
    // GetCurSel gives -1 with no selection, which is rejected here before reaching GetItem.
    if (index < 0 || !GetItem(index, &item))
        return nullptr;
    return reinterpret_cast<CWnd*>(item.lParam);
}

LPVOID CXTabCtrl::GetTabData(int index) const { return m_tabData[index]; }

BOOL CXTabCtrl::IsTabEnabled(int index) const
{
    // Only the upper bound is checked.
    if (index >= m_tabEnabled.GetSize())
        return FALSE;
    return m_tabEnabled[index];
}

void CXTabCtrl::EnableTab(int index, BOOL enable)
{
    // Truthiness is compared, so any nonzero value counts as the same enabled state and causes no
    // repaint.
    if ((m_tabEnabled[index] != FALSE) == (enable != FALSE))
        return;
    m_tabEnabled[index] = enable;
    CRect rect;
    // Only the tab's own rectangle is repainted.
    if (GetItemRect(index, &rect))
        InvalidateRect(&rect);
}

// Each setter also sets its flag, which makes DrawItem use the colour instead of the system one;
// no call clears a flag or repaints.
void CXTabCtrl::SetSelectedColor(COLORREF color) { SetColor(m_selectedColor, m_selectedColorSet, color); }
void CXTabCtrl::SetNormalColor(COLORREF color) { SetColor(m_normalColor, m_normalColorSet, color); }
void CXTabCtrl::SetDisabledColor(COLORREF color) { SetColor(m_disabledColor, m_disabledColorSet, color); }
void CXTabCtrl::SetMouseOverColor(COLORREF color) { SetColor(m_mouseOverColor, m_mouseOverColorSet, color); }

void CXTabCtrl::SetColor(COLORREF& slot, BYTE& set, COLORREF color)
{
    slot = color;
    set = 1;
}

// ---- pages ----

CRect CXTabCtrl::PageRect() const
{
    CRect client;
    GetClientRect(&client);
    // A 300x200 client gives (2, 24, 298, 198): 2-pixel margins and kPageTop at the top.
    return CRect(client.left + 2, client.top + kPageTop, client.right - 2, client.bottom - 2);
}

void CXTabCtrl::PlacePageAtOrigin(CWnd* page)
{
    // Only the position changes; SWP_NOSIZE keeps the page's size.
    page->SetWindowPos(nullptr, m_pageOrigin.x, m_pageOrigin.y, 0, 0, SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOZORDER);
}

bool CXTabCtrl::ClosableAt(int index) const
{
    // Bounds-checked forms for indexes that may be -1 or stale, such as hot tabs from the timer.
    return index >= 0 && index < m_tabClosable.GetSize() && m_tabClosable[index];
}

bool CXTabCtrl::EnabledAt(int index) const
{
    return index >= 0 && index < m_tabEnabled.GetSize() && m_tabEnabled[index];
}

HWND CXTabCtrl::Receiver() const
{
    // The parent, else the owner; null when neither is a live window.
    HWND receiver = ::GetParent(m_hWnd);
    if (!receiver)
        receiver = ::GetWindow(m_hWnd, GW_OWNER);
    return ::IsWindow(receiver) ? receiver : nullptr;
}

// ---- messages ----

void CXTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // Each move restarts the same timer id, which replaces any pending one.
    SetTimer(kHotTrackTimer, kHotTrackPeriod);
    CTabCtrl::OnMouseMove(flags, point);
}

// The mouse is sampled rather than tracked: the sample also notices the cursor leaving.
void CXTabCtrl::OnTimer(UINT_PTR id)
{
    if (id == kHotTrackTimer) {
        // The timer is stopped while sampling and restarted at the end, so polling goes on every
        // kHotTrackPeriod ms even after the mouse leaves.
        KillTimer(kHotTrackTimer);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        TCHITTESTINFO hit{};
        hit.pt = cursor;
        int tab = HitTest(&hit);
        m_hotTab = m_hotCloseTab = -1;
        CRect rect;
        if (tab >= 0 && GetItemRect(tab, &rect)) {
            if (rect.PtInRect(cursor))
                m_hotTab = tab;
            // A tab spanning 100..180 has its close zone at 168..180.
            rect.left = rect.right - kCloseZoneWidth;
            if (rect.PtInRect(cursor))
                m_hotCloseTab = tab;
        }
        // Both the new and the old hot tab are repainted only when something changed, which
        // includes moving into or out of the close zone of the same tab.
        if (m_hotTab != m_previousHotTab || m_hotCloseTab != m_previousHotCloseTab) {
            if (m_hotTab >= 0 && GetItemRect(m_hotTab, &rect))
                InvalidateRect(&rect, TRUE);
            if (m_previousHotTab >= 0 && GetItemRect(m_previousHotTab, &rect))
                InvalidateRect(&rect, TRUE);
            m_previousHotTab = m_hotTab;
            m_previousHotCloseTab = m_hotCloseTab;
        }
        SetTimer(kHotTrackTimer, kHotTrackPeriod);
    }
    CTabCtrl::OnTimer(id);
}

void CXTabCtrl::OnSize(UINT type, int cx, int cy)
{
    CTabCtrl::OnSize(type, cx, cy);
    // The selected page gets the full client width below kPageTop, without the margins PageRect
    // leaves.
    if (CWnd* page = GetTabPage(GetCurSel())) {
        CRect client;
        GetClientRect(&client);
        client.top += kPageTop;
        page->MoveWindow(&client, TRUE);
    }
}

BOOL CXTabCtrl::OnSelChanging(NMHDR*, LRESULT* result)
{
    // Returning FALSE from a reflected _EX handler lets the parent receive the notification too; a
    // result of 0 allows the change.
    m_previousSelection = GetCurSel();
    *result = 0;
    return FALSE;
}

BOOL CXTabCtrl::OnSelChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    int selected = GetCurSel();
    // Guards against no selection and against tabs the arrays do not track.
    if (selected < 0 || selected >= m_tabEnabled.GetSize())
        return FALSE;
    if (m_tabEnabled[selected]) {
        if (CWnd* page = GetTabPage(m_previousSelection))
            page->ShowWindow(SW_HIDE);
        if (CWnd* page = GetTabPage(selected)) {
            page->ShowWindow(SW_SHOW);
            CRect rect = PageRect();
            page->MoveWindow(&rect, TRUE);
        }
    } else {
        // A disabled tab is refused by restoring the old selection; the pages were never swapped,
        // so the old page stays shown.
        SetCurSel(m_previousSelection);
    }
    // Refused changes are told too: the parent then learns the tab that stayed selected.
    int now = GetCurSel();
    if (HWND receiver = Receiver(); receiver && now >= 0 && now < m_tabData.GetSize())
        ::SendMessage(receiver, WM_XTABCTRL_CAMBIATOTAB, static_cast<WPARAM>(now),
                      reinterpret_cast<LPARAM>(m_tabData[now]));
    return FALSE;
}

void CXTabCtrl::OnClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The close zone is the one last sampled by the timer, up to one period old.
    if (!m_closeCrosses || m_hotCloseTab == -1 || m_tabClosable.GetSize() == 0 || !ClosableAt(m_hotCloseTab))
        return;
    // Posted, so the parent handles the close after this click notification has returned.
    if (HWND receiver = Receiver())
        ::PostMessage(receiver, WM_XTABCTRL_CLOSETAB, static_cast<WPARAM>(m_hotCloseTab),
                      reinterpret_cast<LPARAM>(m_tabData[m_hotCloseTab]));
}

// ---- drawing ----

void CXTabCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    int index = static_cast<int>(dis->itemID);
    if (index < 0)
        return;
    int edge = GetSystemMetrics(SM_CYEDGE);
    CRect rect = dis->rcItem;
    // The edge is taken off the top for background, icon and cross, then restored before the text
    // so the text centres over the full rectangle.
    rect.top += edge;

    COLORREF selectedText = m_selectedColorSet ? m_selectedColor : GetSysColor(COLOR_BTNTEXT);
    COLORREF normalText = m_normalColorSet ? m_normalColor : GetSysColor(COLOR_BTNTEXT);
    COLORREF disabledText = m_disabledColorSet ? m_disabledColor : GetSysColor(COLOR_GRAYTEXT);

    char text[64] = "";
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    // 63 leaves room for the terminator in the 64-byte buffer.
    item.cchTextMax = 63;
    if (!GetItem(index, &item))
        return;

    CDC* dc = CDC::FromHandle(dis->hDC);
    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));

    CImageList* images = GetImageList();
    if (images && images->m_hImageList && item.iImage >= 0) {
        // One space's width goes before the icon, and the text area then starts after the icon's
        // width.
        rect.left += dc->GetTextExtent(" ", 1).cx;
        images->Draw(dc, item.iImage, rect.TopLeft(), ILD_TRANSPARENT);
        IMAGEINFO info{};
        if (images->GetImageInfo(item.iImage, &info))
            rect.left += info.rcImage.right - info.rcImage.left;
    }

    bool closable = m_closeCrosses && ClosableAt(index);
    bool overClose = closable && index == m_hotCloseTab;
    if (closable)
        DrawCloseGlyph(dc, rect.right - 13, rect.top, index == m_hotCloseTab);

    // Disabled wins, then selected, then hot (only with a mouse-over colour set); over the close
    // zone a selected or hot tab turns kHotCloseText.
    COLORREF color = normalText;
    if (!EnabledAt(index))
        color = disabledText;
    else if (index == GetCurSel())
        color = overClose ? kHotCloseText : selectedText;
    else if (m_mouseOverColorSet && index == m_hotTab)
        color = overClose ? kHotCloseText : m_mouseOverColor;
    dc->SetTextColor(color);

    rect.top -= edge;
    dc->DrawText(text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->RestoreDC(saved);
}

void CXTabCtrl::DrawCloseGlyph(CDC* dc, int x, int y, BOOL hot)
{
    // Two polylines relative to (x, y), within x+1..x+10 and y+1..y+7, the outline first and then
    // the inner stroke; both pens brighten when hot.
    const POINT outline[] = {{x + 1, y + 1},  {x + 3, y + 1},  {x + 5, y + 3}, {x + 6, y + 3},  {x + 8, y + 1},
                             {x + 10, y + 1}, {x + 10, y + 2}, {x + 8, y + 4}, {x + 10, y + 6}, {x + 10, y + 7},
                             {x + 8, y + 7},  {x + 6, y + 5},  {x + 5, y + 5}, {x + 3, y + 7},  {x + 1, y + 7},
                             {x + 1, y + 6},  {x + 3, y + 4},  {x + 1, y + 2}, {x + 1, y + 1}};
    const POINT inner[] = {{x + 2, y + 2}, {x + 3, y + 2}, {x + 5, y + 4}, {x + 6, y + 4}, {x + 8, y + 2},
                           {x + 9, y + 2}, {x + 7, y + 4}, {x + 9, y + 6}, {x + 8, y + 6}, {x + 6, y + 4},
                           {x + 5, y + 4}, {x + 3, y + 6}, {x + 2, y + 6}, {x + 4, y + 4}, {x + 2, y + 2}};
    CPen outlinePen(PS_SOLID, 1, hot ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
    CPen innerPen(PS_SOLID, 1, hot ? RGB(255, 0, 0) : RGB(0xC0, 0xC0, 0xC0));
    // The old pen is put back before the local pens are destroyed at scope exit.
    CPen* old = dc->SelectObject(&outlinePen);
    dc->Polyline(outline, static_cast<int>(std::size(outline)));
    dc->SelectObject(&innerPen);
    dc->Polyline(inner, static_cast<int>(std::size(inner)));
    dc->SelectObject(old);
}
