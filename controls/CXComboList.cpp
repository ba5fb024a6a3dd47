/*
 * Builds a popup that holds a list box and a separate vertical scroll bar, lays them out on the
 * first Activate and keeps them in step from then on. Because GetScrollBarCtrl returns the bar
 * control, every SB_VERT scroll call here works on that control, not on a window bar. An 80 ms
 * timer moves the list's selection under the cursor. Keys, clicks and repeated focus losses reach
 * the owner through SendToOwner, which drops them once the owner window is gone. Activate has to
 * follow creation, since both children start with empty rectangles.
 */
#include "controls/CXComboList.h"

#include <algorithm>
#include <cctype>

#include "app/ProgramGlobals.h"
#include "platform/ui/Input.h"

namespace {
constexpr UINT_PTR kHoverTimer = 1;
// How often, in milliseconds, the selection is moved to the item under the cursor.
constexpr UINT kHoverInterval = 80;
// The bar's width in pixels; the list stops this far short of the client area's right edge.
constexpr int kBarWidth = 11;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT;  // 0x50000100
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | SBS_VERT;               // 0x50000001
}  // namespace

BEGIN_MESSAGE_MAP(CXComboList, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_VSCROLL()
ON_WM_TIMER()
END_MESSAGE_MAP()

CXComboList::CXComboList(CWnd* owner) : m_pOwner(owner) {}

// Destroying the window here also runs OnDestroy, which stops the hover timer and destroys the
// list.
CXComboList::~CXComboList()
{
    if (m_hWnd)
        DestroyWindow();
}

int CXComboList::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // Both children start with zero size; the first Activate gives them their real places.
    CRect empty(0, 0, 0, 0);
    m_ListBox.Create(kListStyle, empty, this, 0);
    m_wndSBVert.Create(kBarStyle, empty, this, 0);
    // The children take the parent's font so the rows match it.
    if (CWnd* parent = GetParent()) {
        CFont* font = parent->GetFont();
        m_ListBox.SetFont(font, FALSE);
        m_wndSBVert.SetFont(font, FALSE);
    }
    return 0;
}

void CXComboList::OnDestroy()
{
    KillTimer(kHoverTimer);
    if (m_ListBox.m_hWnd)
        m_ListBox.DestroyWindow();
    CWnd::OnDestroy();
}

// The same bar is returned for any bar code, so the base class's scroll calls all go to the
// sibling control.
CScrollBar* CXComboList::GetScrollBarCtrl(int) const { return const_cast<CScrollBar*>(&m_wndSBVert); }

void CXComboList::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null or already destroyed owner makes every notification a no-op.
    if (m_pOwner && ::IsWindow(m_pOwner->m_hWnd))
        m_pOwner->SendMessage(message, wParam, lParam);
}

void CXComboList::Activate()
{
    if (!::IsWindow(m_ListBox.m_hWnd))
        return;
    ::SetFocus(m_ListBox.m_hWnd);
    // Focus goes to the list on every call; the layout below runs once only.
    if (!m_bFirstActivation)
        return;
    m_bFirstActivation = 0;

    CRect window;
    GetWindowRect(&window);
    // The floor of 1 keeps the division below from dividing by zero or by a negative height.
    // Example: 100 pixels tall with 16-pixel rows gives 6 rows and a height of 6*16+4 = 100. At
    // 110 pixels tall it is trimmed to 100.
    int itemHeight = std::max(1, m_ListBox.GetItemHeight(0));
    int rows = window.Height() / itemHeight;
    MoveWindow(window.left, window.top, window.Width(), rows * itemHeight + 4);

    CRect client;
    GetClientRect(&client);
    // The list is inset by one pixel at the left and top and holds exactly the whole rows counted
    // above.
    CRect list(client.left + 1, client.top + 1, client.right - kBarWidth, client.top + 1 + rows * itemHeight);
    m_ListBox.MoveWindow(&list);
    ::SetWindowPos(m_ListBox.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_wndSBVert.MoveWindow(list.right, list.top, kBarWidth, list.Height());

    int count = m_ListBox.GetCount();
    int selection = std::max(0, m_ListBox.GetCurSel());
    // The range runs from 0 to the item count, the page is the visible row count and the position
    // is the selection (0 when nothing is selected).
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, count < 0 ? 1 : count,
                    static_cast<UINT>(rows), selection, 0};
    SetScrollInfo(SB_VERT, &info);
    // Scrolls so that the selection shows as the second row, or the first row when it is item 0.
    m_ListBox.SetTopIndex(std::max(0, selection - 1));
    SetTimer(kHoverTimer, kHoverInterval);
}

void CXComboList::OnTimer(UINT_PTR id)
{
    if (id != kHoverTimer) {
        CWnd::OnTimer(id);
        return;
    }
    CPoint point;
    ::GetCursorPos(&point);
    // The cursor is taken in the popup's client coordinates; outside stays TRUE unless it is over
    // an item.
    ScreenToClient(&point);
    BOOL outside = TRUE;
    UINT item = m_ListBox.ItemFromPoint(point, outside);
    if (!outside && static_cast<int>(item) != m_ListBox.GetCurSel() && static_cast<int>(item) < m_ListBox.GetCount())
        m_ListBox.SetCurSel(static_cast<int>(item));
}

int CXComboList::ScrollMax() const
{
    int minimum = 0, maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    return maximum;
}

int CXComboList::ScrollPage() const
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 0, 0, 0};
    const_cast<CXComboList*>(this)->GetScrollInfo(SB_VERT, &info, SIF_PAGE);
    return static_cast<int>(info.nPage);
}

void CXComboList::SetScrollPosition(int position)
{
    // Example: with a range maximum of 20, 25 becomes 20 and -3 becomes 0.
    SetScrollPos(SB_VERT, std::clamp(position, 0, std::max(0, ScrollMax())));
}

void CXComboList::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (!::IsWindow(m_ListBox.m_hWnd))
        return;
    const MSG* message = GetCurrentMessage();
    // The list gets the same scroll request (the original wParam and lParam when available), so it
    // scrolls its rows while the bar is moved below.
    m_ListBox.SendMessage(WM_VSCROLL, message ? message->wParam : MAKEWPARAM(code, position),
                          message ? message->lParam : reinterpret_cast<LPARAM>(bar ? bar->m_hWnd : nullptr));
    int current = GetScrollPos(SB_VERT);
    switch (code) {
    case SB_LINEUP: current -= 1; break;
    case SB_LINEDOWN: current += 1; break;
    // Example: at position 3 with a page of 6, page down gives 9.
    case SB_PAGEUP: current -= ScrollPage(); break;
    case SB_PAGEDOWN: current += ScrollPage(); break;
    case SB_TOP: current = 0; break;
    case SB_BOTTOM: current = ScrollMax(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: current = static_cast<int>(position); break;
    default: return;  // the end of a scroll changes nothing
    }
    SetScrollPosition(current);
}

int CXComboList::FindByLetter(int after, UINT letter) const
{
    int count = m_ListBox.GetCount();
    for (int step = 1; step <= count; ++step) {
        // Wraps round. Example: with 5 items and after = 3, it checks 4, 0, 1, 2, 3. With no items
        // the loop never runs.
        int index = (after + step) % count;
        CString text;
        m_ListBox.GetText(index, text);
        if (!text.IsEmpty() && static_cast<UINT>(std::toupper(static_cast<unsigned char>(text[0]))) == letter)
            return index;
    }
    return -1;
}

BOOL CXComboList::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        int selection = std::max(0, m_ListBox.GetCurSel());
        UINT key = static_cast<UINT>(msg->wParam);
        bool move = true;
        int position = 0;
        switch (key) {
        case VK_RETURN: SendToOwner(WM_XCOMBOLIST_VK_RETURN, 0, 0); move = false; break;
        case VK_ESCAPE: SendToOwner(WM_XCOMBOLIST_VK_ESCAPE, 0, 0); move = false; break;
        // Page keys move one row less than a page from the selection. Example: selection 10 with a
        // page of 6 gives 5 for Prior and 15 for Next.
        case VK_PRIOR: position = selection - ScrollPage() + 1; break;
        case VK_NEXT: position = selection + ScrollPage() - 1; break;
        case VK_END: position = ScrollMax(); break;
        case VK_HOME: position = 0; break;
        case VK_UP: position = selection - 1; break;
        case VK_DOWN: position = selection + 1; break;
        default:
            // The letter keys' codes equal the uppercase characters, so FindByLetter can compare
            // them directly; when no item matches, nothing moves.
            position = key >= 'A' && key <= 'Z' ? FindByLetter(selection, key) : -1;
            move = position >= 0;
            break;
        }
        if (move) {
            // The owner hears of the key before the bar moves; the key itself still goes on to
            // normal dispatch below.
            SendToOwner(WM_XCOMBOLIST_KEYDOWN, 0, 0);
            SetScrollPosition(position);
        }
    } else if (msg->message == WM_LBUTTONUP && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        SendToOwner(WM_XCOMBOLIST_LBUTTONUP, 0, 0);
    }
    return CWnd::PreTranslateMessage(msg);
}

void CXComboList::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on the popup itself, outside its children, is reported to the owner as a release.
    SendToOwner(WM_XCOMBOLIST_LBUTTONUP, 0, 0);
    CWnd::OnLButtonDown(flags, point);
}

void CXComboList::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    // The first two focus losses are only counted; from the third on, each one is reported as
    // Escape.
    if (++m_nFocusLosses >= 3)
        SendToOwner(WM_XCOMBOLIST_VK_ESCAPE, 0, 0);
}
