/*
 * Implements an in-place edit box that the grid creates over one cell, tagged with that cell's row
 * and column. On creation it takes the grid's font and initial text and grabs the focus. While the
 * user types, it widens toward the grid's right edge. Enter or Escape moves the focus back to the
 * grid. Losing the focus then reports the result as LVN_ENDLABELEDIT, with a null text when
 * cancelled, and the box destroys itself.
 */
#include "controls/CListEditCtrl.h"

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/MessageMap.h"

void SendEndLabelEdit(CWnd* grid, int editorId, LVITEM& item)
{
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = grid->GetSafeHwnd();
    // idFrom carries the editor's id, while wParam below carries the grid's own control id.
    info.hdr.idFrom = static_cast<UINT_PTR>(editorId);
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item = item;
    // The grid's parent reflects the notification back to the grid.
    ::SendMessage(::GetParent(grid->GetSafeHwnd()), WM_NOTIFY, static_cast<WPARAM>(grid->GetDlgCtrlID()),
                  reinterpret_cast<LPARAM>(&info));
}

BOOL DispatchToEditor(MSG* msg)
{
    ::TranslateMessage(msg);
    ::DispatchMessage(msg);
    // TRUE tells the caller the message is handled, so no dialog or accelerator sees it.
    return TRUE;
}

BOOL EndsEditing(CWnd* editor, UINT ch, BOOL& cancelled)
{
    if (ch != VK_ESCAPE && ch != VK_RETURN)
        return FALSE;
    // Escape marks the edit as cancelled; both keys end it by moving the focus away, which
    // triggers OnKillFocus.
    if (ch == VK_ESCAPE)
        cancelled = TRUE;
    ::SetFocus(editor->GetParent()->GetSafeHwnd());
    return TRUE;
}

BEGIN_MESSAGE_MAP(CListEditCtrl, CEdit)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CListEditCtrl::CListEditCtrl(int row, int column, const CString& text)
    : m_row(row), m_column(column), m_initialText(text)
{
}

int CListEditCtrl::OnCreate(LPCREATESTRUCT cs)
{
    if (CEdit::OnCreate(cs) == -1)
        return -1;
    CWnd* grid = GetParent();
    SetFont(grid->GetFont());
    SetWindowText(m_initialText);
    ::SetFocus(m_hWnd);
    // Puts the caret at the start with nothing selected.
    SetSel(0, 0);
    return 0;
}

BOOL CListEditCtrl::PreTranslateMessage(MSG* msg)
{
    // These keys belong to the edit, not to a dialog or a frame's accelerators around the grid
    // (Ctrl with any key: while Ctrl is held down).
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_DELETE ||
         GetKeyState(VK_CONTROL) < 0))
        return DispatchToEditor(msg);
    return CEdit::PreTranslateMessage(msg);
}

void CListEditCtrl::OnChar(UINT ch, UINT, UINT)
{
    // Enter and Escape are consumed here and never reach the edit.
    if (EndsEditing(this, ch, m_cancelled))
        return;
    // The character is inserted first, so the measurement below includes it.
    Default();
    WidenToText();
}

void CListEditCtrl::WidenToText()
{
    CWnd* grid = GetParent();
    CString text;
    GetWindowText(text);
    CDC* dc = grid->GetDC();
    CFont* old = dc->SelectObject(grid->GetFont());
    int textWidth = dc->GetTextExtent(text.GetString(), text.GetLength()).cx;
    dc->SelectObject(old);
    grid->ReleaseDC(dc);
    CRect client;
    GetClientRect(&client);
    // Keeps 5 pixels of slack: a 120-pixel text in a 100-pixel box grows it to 125, but never past
    // the grid's client edge.
    if (client.Width() >= textWidth + 5)
        return;
    CRect window, gridClient;
    GetWindowRect(&window);
    grid->ScreenToClient(&window);
    grid->GetClientRect(&gridClient);
    int right = std::min<int>(window.left + textWidth + 5, gridClient.right);
    MoveWindow(window.left, window.top, right - window.left, window.Height());
}

void CListEditCtrl::OnKillFocus(CWnd*)
{
    Default();
    CString text;
    GetWindowText(text);
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = m_row;
    item.iSubItem = m_column;
    // A null text reports a cancelled edit, as distinct from a confirmed empty one.
    item.pszText = m_cancelled ? nullptr : const_cast<LPSTR>(text.GetString());
    item.cchTextMax = text.GetLength();
    SendEndLabelEdit(GetParent(), GetDlgCtrlID(), item);
    // The control destroys itself last, once the result has been sent.
    DestroyWindow();
}
