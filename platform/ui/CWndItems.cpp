// CWnd's dialog-item members, point mapping and centring: thin forms of the window functions.

#include "platform/ui/CWnd.h"
#include "platform/ui/Display.h"

#include "platform/ui/Dialogs.h"

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }

int CWnd::GetDlgItemText(int id, LPSTR text, int size) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, id, text, size));
}

// Cleared first, so a missing item leaves the text empty and returns 0.
int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    if (CWnd* item = GetDlgItem(id))
        item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }

UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }

// Ids are scanned upward, so the lowest checked id wins; 0 means none in the range is checked.
int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    return 0;
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

// A RECT is passed as its two corner POINTs, so both corners map together; a null target maps to
// screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    CRect window;
    GetWindowRect(&window);
    CRect area;
    // A child centres in its parent's client area, mapped to screen coordinates so it can be
    // compared with the window rectangle.
    if (GetStyle() & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        ::MapWindowPoints(parent, nullptr, reinterpret_cast<LPPOINT>(&area), 2);
    } else {
        HWND around = alternate ? alternate->m_hWnd : ::GetParent(m_hWnd);
        // A hidden or missing reference window falls back to the whole screen.
        if (around && ::IsWindowVisible(around))
            ::GetWindowRect(around, &area);
        else
            area = CRect(CPoint(0, 0), platform::ui::CurrentDisplay().ScreenSize());
    }
    // Example: an area from 100 to 900 wide and a window 200 wide gives left = 100 + (800 - 200) /
    // 2 = 400.
    CPoint topLeft(area.left + (area.Width() - window.Width()) / 2, area.top + (area.Height() - window.Height()) / 2);
    // The centred point is in screen coordinates; a child is positioned in its parent's client
    // coordinates, so it is mapped back.
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &topLeft);
    ::SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
