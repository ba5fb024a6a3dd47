#pragma once
// The lookup-table editor: adds, renames and deletes the entries of one name table of the test
// database (vehicles, drivers, championships or tracks) and shows the tests that use the selected
// entry. Changes are written at once; Cancel does not undo them.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/CListBox.h"

class IDBFileDRKDragster;

class CDlg_ModifTabDB : public CDialog
{
public:
    static constexpr UINT_PTR BUTTON_TIMER = 10;

    // initialSelection counts in the alphabetical order of the entries.
    CDlg_ModifTabDB(IDBFileDRKDragster* database, CString tableName, int initialSelection, CWnd* parent);

    // The index of the entry selected when OK closed the dialog, or -1 after Cancel.
    int GetSelection() const { return m_nSelection; }
    // The text of that entry (empty after Cancel or with nothing selected).
    const CString& GetSelectedName() const { return m_strSelectedName; }
    int GetKind() const { return m_nKind; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnSelChangeValues();
    afx_msg void OnChangeEdit() { m_bEditChanged = TRUE; }
    afx_msg void OnSetFocusEdit() {}
    afx_msg void OnKillFocusEdit() { m_bEditChanged = FALSE; }
    DECLARE_MESSAGE_MAP()

private:
    void FillValues();
    // The list shows the tests of the selected entry, refilled after every change of the tables.
    void FillRelatedTests(int code);
    // The catalogue's own count of the tests that use the entry.
    int CountRelatedTests(int code) const;
    // The selected entry's code, -1 when none is selected.
    int SelectedCode() const;
    // Tells about and strips single quotes; puts the text back into the edit box.
    CString TakeEditText();
    void SelectExactly(const CString& name);
    void SelectEntry(int index);
    // Enabling of the three buttons from the selection and the typed text.
    void UpdateButtons();
    BOOL IsAddEnabled() const;

    BOOL m_bEditChanged = FALSE;
    int m_nSelection;
    int m_nKind;
    IDBFileDRKDragster* m_pDatabase;  // not owned
    CListBox m_values;
    CListBox m_relatedTests;
    CEdit m_edit;
    CString m_strSelectedName;
};
