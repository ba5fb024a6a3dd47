#pragma once
// The tree grid's in-place choice: a drop-down list of copied choices over a combo cell. Losing
// the focus commits the chosen text with its item data (LVN_ENDLABELEDIT with LVIF_PARAM, sent
// to the grid's parent) when a choice is selected, and closes the window; Escape cancels. It is a
// heap object that deletes itself when its window goes.

#include "platform/core/Collections.h"
#include "platform/ui/controls/CComboBox.h"

class CComboInListView : public CComboBox
{
public:
    // The choices are copied; the caller keeps its list.
    CComboInListView(int row, int column, const CStringList* choices);
    BOOL PreTranslateMessage(MSG* msg) override;

    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }

protected:
    void PostNcDestroy() override { delete this; }
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnCloseUp();

private:
    ~CComboInListView() override = default;  // only through its window's end

    int m_row;
    int m_column;
    CStringList m_choices{10};
    BOOL m_cancelled = FALSE;

    DECLARE_MESSAGE_MAP()
};
