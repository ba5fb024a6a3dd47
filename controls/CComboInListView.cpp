/*
 * In-place combo editor for one grid cell. OnCreate fills it with the copied choices and takes the
 * focus, and closing the drop list hands the focus back to the grid. The loss of focus that
 * follows commits the selection and posts WM_CLOSE, and the end of the window deletes the object.
 */
#include "controls/CComboInListView.h"

#include "controls/CListEditCtrl.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageMap.h"

BEGIN_MESSAGE_MAP(CComboInListView, CComboBox)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

CComboInListView::CComboInListView(int row, int column, const CStringList* choices) : m_row(row), m_column(column)
{
    if (choices)
        m_choices.AddTail(choices);
}

int CComboInListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CComboBox::OnCreate(cs) == -1)
        return -1;
    // Takes the grid's font so the editor lines up with the cell text.
    SetFont(GetParent()->GetFont());
    for (POSITION pos = m_choices.GetHeadPosition(); pos;)
        AddString(m_choices.GetNext(pos));
    ::SetFocus(m_hWnd);
    return 0;
}

BOOL CComboInListView::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape go to DispatchToEditor before the combo's own handling.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return DispatchToEditor(msg);
    return CComboBox::PreTranslateMessage(msg);
}

void CComboInListView::OnChar(UINT ch, UINT, UINT)
{
    if (!EndsEditing(this, ch, m_cancelled))
        Default();
}

void CComboInListView::OnCloseUp() { ::SetFocus(GetParent()->GetSafeHwnd()); }

void CComboInListView::OnKillFocus(CWnd*)
{
    // The selection is read before the default handling of the focus loss.
    int selected = GetCurSel();
    Default();
    CString text;
    GetWindowText(text);
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = m_row;
    item.iSubItem = m_column;
    // A cancelled edit sends no text; the notification still goes out when a choice is selected.
    item.pszText = m_cancelled ? nullptr : const_cast<LPSTR>(text.GetString());
    item.cchTextMax = text.GetLength();
    if (selected != CB_ERR) {
        item.lParam = static_cast<LPARAM>(GetItemData(selected));
        SendEndLabelEdit(GetParent(), GetDlgCtrlID(), item);
    }
    // Posted, so the window ends only after this handler has returned.
    PostMessage(WM_CLOSE);
}
