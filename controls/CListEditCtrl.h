#pragma once
// The tree grid's in-place edit. The grid creates it over a label or a cell; it widens while
// the user types, and losing the focus commits: it sends LVN_ENDLABELEDIT (a NULL text when
// Escape cancelled it) to the grid's parent, which reflects it back to the grid, and then
// destroys its window. It is a heap object that deletes itself when its window goes.

#include "platform/ui/controls/CEdit.h"

class CListEditCtrl : public CEdit
{
public:
    CListEditCtrl(int row, int column, const CString& text);
    BOOL PreTranslateMessage(MSG* msg) override;

    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }

protected:
    void PostNcDestroy() override { delete this; }
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* newWnd);

private:
    ~CListEditCtrl() override = default;  // only through its window's end
    void WidenToText();

    int m_row;
    int m_column;
    CString m_initialText;
    BOOL m_cancelled = FALSE;

    DECLARE_MESSAGE_MAP()
};

// What both in-place editors share.
// The commit: LVN_ENDLABELEDIT from the grid to its parent.
void SendEndLabelEdit(CWnd* grid, int editorId, LVITEM& item);
// Hands a key straight to the editor, before any window around it sees the key.
BOOL DispatchToEditor(MSG* msg);
// Escape (which cancels) and Enter end the edit by giving the focus back to the grid: TRUE.
BOOL EndsEditing(CWnd* editor, UINT ch, BOOL& cancelled);
