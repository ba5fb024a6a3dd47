/*
 * Owner-drawn combo box whose drop-list entries can each be checked. Create forces the control's
 * style to an owner-drawn drop-down list. The first time its drop list asks for colours, that list
 * window is subclassed with ListBoxProc. OnDropDown records the combo as the open one, so the
 * shared list procedure knows whose checks a click or Space flips. Each flip stores bit 0 of the
 * entry's data, drops the cached text and sends CBN_SELCHANGE to the parent. RecalcText rebuilds
 * the joined text of the checked entries only when needed, for WM_GETTEXT, WM_GETTEXTLENGTH and
 * for drawing the closed field.
 */
#include "controls/CCheckComboBox.h"

#include <algorithm>
#include <cstring>

#include "platform/core/UserLocale.h"
#include "platform/ui/CPaintDC.h"

namespace {
// Create removes the bits in kClearedStyles from the caller's style before it adds the check combo
// styles.
constexpr DWORD kClearedStyles = 0x0C;
constexpr DWORD kCheckComboStyles = CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
// OnCtlColor gets the colour request as an offset from WM_CTLCOLORMSGBOX, so this is the value a
// list box's request arrives with.
constexpr UINT kListBoxColor = WM_CTLCOLORLISTBOX - WM_CTLCOLORMSGBOX;

// Shared by every check combo box: only one list is open at a time, and every drop list had the
// same procedure before it was taken over.
WNDPROC g_previousListProc = nullptr;
// Set by OnDropDown; ListBoxProc flips checks on this combo, so the pointer has to be cleared when
// that combo goes.
CCheckComboBox* g_openComboBox = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CCheckComboBox, CComboBox)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

CCheckComboBox::~CCheckComboBox()
{
    // Without this, a later click in a drop list would call SetCheck on a destroyed object.
    if (g_openComboBox == this)
        g_openComboBox = nullptr;
}

BOOL CCheckComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CComboBox::Create((style & ~kClearedStyles) | kCheckComboStyles, rect, parent, id);
}

int CCheckComboBox::SetCheck(int index, BOOL check)
{
    // For an entry that does not exist GetItemData gives CB_ERR, and SetItemData then fails too,
    // so the cached text and the drawing are left alone.
    DWORD data = static_cast<DWORD>(CComboBox::GetItemData(index));
    data = check ? (data | 1u) : (data & ~1u);
    int result = SetItemData(index, data);
    if (result != CB_ERR) {
        // Clearing the flag makes the next RecalcText rebuild the joined text, and Invalidate
        // redraws the closed field.
        m_bTextUpdated = FALSE;
        Invalidate(FALSE);
    }
    return result;
}

BOOL CCheckComboBox::GetCheck(int index) const
{
    auto data = static_cast<LRESULT>(CComboBox::GetItemData(index));
    return data == CB_ERR ? FALSE : static_cast<BOOL>(data & 1);
}

int CCheckComboBox::SetItemValue(int index, DWORD value)
{
    // Keeps bit 0 and stores the value shifted left by one: value 5 on a checked entry gives data
    // 11, which GetItemValue turns back into 5 and GetCheck into TRUE.
    DWORD check = static_cast<DWORD>(CComboBox::GetItemData(index)) & 1u;
    return SetItemData(index, value * 2 + check);
}

DWORD CCheckComboBox::GetItemValue(int index) const
{
    auto data = static_cast<LRESULT>(CComboBox::GetItemData(index));
    return data == CB_ERR ? static_cast<DWORD>(CB_ERR) : static_cast<DWORD>(data) / 2;
}

void CCheckComboBox::CheckAll(BOOL check)
{
    for (int i = 0; i < GetCount(); ++i)
        SetCheck(i, check);
}

void CCheckComboBox::RecalcText()
{
    // The text stays cached until SetCheck clears m_bTextUpdated.
    if (m_bTextUpdated)
        return;
    char buffer[10] = {};
    // The separator is the user's list separator, trimmed and followed by one space: with "," the
    // checked entries "A" and "C" join as "A, C". An empty locale answer falls back to ";".
    GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, sizeof buffer);
    CString separator = buffer;
    if (separator.IsEmpty())
        separator = ";";
    separator.TrimRight();
    separator += ' ';
    CString text;
    bool first = true;
    for (int i = 0; i < GetCount(); ++i) {
        if (!GetCheck(i))
            continue;
        CString item;
        GetLBText(i, item);
        if (!first)
            text += separator;
        text += item;
        first = false;
    }
    m_strText = text;
    m_bTextUpdated = TRUE;
}

LRESULT CCheckComboBox::OnGetText(WPARAM size, LPARAM buffer)
{
    RecalcText();
    auto* out = reinterpret_cast<LPSTR>(buffer);
    if (!out || size == 0)
        return 0;
    // The characters copied, so a caller with a short buffer never reads past what it got.
    size_t copied = std::min<size_t>(static_cast<size_t>(m_strText.GetLength()), size - 1);
    // With size 4 and the text "A, C", three characters "A, " are copied and the terminator goes
    // in the fourth byte.
    std::memcpy(out, m_strText.GetString(), copied);
    out[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

LRESULT CCheckComboBox::OnGetTextLength(WPARAM, LPARAM)
{
    RecalcText();
    return m_strText.GetLength();
}

void CCheckComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    if (oldFont)
        dc.SelectObject(oldFont);
    // The row height is the font's line height plus 2 pixels; the first measured item also sets
    // the height of the selection field (index -1), once.
    mis->itemHeight = static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading + 2);
    if (!m_bItemHeightSet) {
        m_bItemHeightSet = TRUE;
        SetItemHeight(-1, mis->itemHeight);
    }
}

void CCheckComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect textRect = dis->rcItem;
    CString text;
    // A negative item ID is the closed field, which shows the joined text of the checked entries
    // with no check box.
    if (static_cast<int>(dis->itemID) < 0) {
        RecalcText();
        text = m_strText;
    } else {
        GetLBText(static_cast<int>(dis->itemID), text);
        TEXTMETRIC tm{};
        dc->GetTextMetrics(&tm);
        // The check box sits at the left of the row, one pixel inside it and as wide as a text
        // line plus 6 pixels; the text is drawn to its right.
        CRect box(0, dis->rcItem.top + 1, tm.tmHeight + tm.tmExternalLeading + 6, dis->rcItem.bottom - 1);
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->DrawFrameControl(&box, DFC_BUTTON,
                             DFCS_BUTTONCHECK | (GetCheck(static_cast<int>(dis->itemID)) ? DFCS_CHECKED : 0u));
        textRect.left = box.right;
    }
    COLORREF background, foreground;
    if (dis->itemState & ODS_SELECTED) {
        background = ::GetSysColor(COLOR_HIGHLIGHT);
        foreground = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (dis->itemState & ODS_DISABLED) {
        background = ::GetSysColor(COLOR_BTNFACE);
        foreground = ::GetSysColor(COLOR_GRAYTEXT);
    } else {
        background = ::GetSysColor(COLOR_WINDOW);
        foreground = ::GetSysColor(COLOR_WINDOWTEXT);
    }
    dc->FillSolidRect(&textRect, background);
    dc->SetBkColor(background);
    dc->SetTextColor(foreground);
    CString shown = " " + text;
    dc->DrawText(shown, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // The focus rectangle is drawn only when the entry is both focused and selected.
    if ((dis->itemState & (ODS_FOCUS | ODS_SELECTED)) == (ODS_FOCUS | ODS_SELECTED))
        dc->DrawFocusRect(&textRect);
}

void CCheckComboBox::OnDropDown() { g_openComboBox = this; }

HBRUSH CCheckComboBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The first window other than this one that asks for list colours is the drop list.
    if (ctlColor == kListBoxColor && !m_hListBox && wnd && wnd->m_hWnd != m_hWnd) {
        m_hListBox = wnd->m_hWnd;
        g_previousListProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(m_hListBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CCheckComboBox::ListBoxProc)));
    }
    return CComboBox::OnCtlColor(dc, wnd, ctlColor);
}

void CCheckComboBox::NotifySelectionChange()
{
    // The message is sent, not posted, so the parent handles the change before the click goes on
    // to the list.
    if (CWnd* parent = GetParent(); parent && ::IsWindow(parent->m_hWnd))
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CCheckComboBox::ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // These calls bypass this procedure, so the list's own LB_GETCURSEL answer is the real one,
    // not the -1 given below.
    auto previous = [&](UINT m, WPARAM w = 0, LPARAM l = 0) {
        return ::CallWindowProc(g_previousListProc, hwnd, m, w, l);
    };
    // Redraws the entry's row and flips its check on the open combo; an index with no item rect
    // does nothing.
    auto flip = [&](int index) {
        RECT item{};
        if (previous(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
            return;
        ::InvalidateRect(hwnd, &item, FALSE);
        if (CCheckComboBox* combo = g_openComboBox) {
            combo->SetCheck(index, !combo->GetCheck(index));
            combo->NotifySelectionChange();
        }
    };
    switch (message) {
    case WM_LBUTTONDOWN: {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int itemHeight = static_cast<int>(previous(LB_GETITEMHEIGHT));
        if (::PtInRect(&client, pt) && itemHeight > 0) {
            // The index comes from the top visible entry and the row height: with top index 2 and
            // rows 16 pixels high, a click at y 40 gives entry 4. The item rect test drops clicks
            // below the last entry.
            int index = static_cast<int>(previous(LB_GETTOPINDEX)) + pt.y / itemHeight;
            RECT item{};
            if (previous(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != LB_ERR &&
                ::PtInRect(&item, pt))
                flip(index);
        }
        // The button-down still reaches the list, so the list moves its selection to the clicked
        // entry.
        break;
    }
    case WM_CHAR:
        if (wParam == ' ') {
            int index = static_cast<int>(previous(LB_GETCURSEL));
            if (index >= 0)
                flip(index);
            // Space is swallowed after the flip, so the list does not also treat it as a key of
            // its own.
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        return 0;  // the list stays open after a click
    case LB_GETCURSEL:
        return -1;  // the field always shows the joined text, never one entry
    default:
        break;
    }
    return previous(message, wParam, lParam);
}
