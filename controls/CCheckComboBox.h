#pragma once
// A drop-down list combo box whose entries carry check boxes. A click on an entry of the open list,
// or Space on it, flips its check and leaves the list open; the closed control shows the texts of
// the checked entries joined by the user's list separator. An entry's data holds its check in
// bit 0 and the caller's value in bits 1 to 31.

#include "platform/Afx.h"

class CCheckComboBox : public CComboBox {
public:
    CCheckComboBox() = default;
    ~CCheckComboBox() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    // The results of CB_SETITEMDATA (CB_ERR for an entry that does not exist).
    int SetCheck(int index, BOOL check);
    int SetItemValue(int index, DWORD value);
    // 0 and CB_ERR for an entry that does not exist.
    BOOL GetCheck(int index) const;
    DWORD GetItemValue(int index) const;
    void CheckAll(BOOL check);

protected:
    void RecalcText();
    void NotifySelectionChange();
    static LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg LRESULT OnGetText(WPARAM size, LPARAM buffer);
    afx_msg LRESULT OnGetTextLength(WPARAM, LPARAM);
    afx_msg void OnDropDown();
    DECLARE_MESSAGE_MAP()

protected:
    HWND m_hListBox = nullptr;
    CString m_strText;
    BOOL m_bTextUpdated = FALSE;
    BOOL m_bItemHeightSet = FALSE;
};
