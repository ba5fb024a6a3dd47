#pragma once
// The personal-selection editor "Edit Personal Selection Criteria": the user creates, names, nests,
// edits and removes personal selections of both kinds on copies of the store's lists; Apply (and
// OK) hands the copies back to the store and tells the run-manager view. One selection's parameters
// are edited on one of two pages placed inside the dialog.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/CStatic.h"
#include "platform/ui/controls/CTreeCtrl.h"
#include "testdb/CustomSelectParam.h"
#include "testdb/ui/CDlg_CustomDB_ByCriteria.h"
#include "testdb/ui/CDlg_CustomDB_BySelection.h"

class CDlg_Custom_DB_Select : public CDialog
{
public:
    enum Mode
    {
        MODE_NORMAL = 0,
        MODE_ADD_SUB_SELECTION = 1, // opens on the current personal selection and adds a sub-selection to it
    };
    // Kinds of page: none, by criteria, explicit runs.
    enum PageKind
    {
        PAGE_NONE = -1,
        PAGE_BY_CRITERIA = 0,
        PAGE_BY_SELECTION = 1,
    };
    static constexpr int MAX_TREE_ITEMS = 32;
    static constexpr int NAME_LIMIT = 30;

    explicit CDlg_Custom_DB_Select(int mode = MODE_NORMAL, CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChanging(NMHDR* notify, LRESULT* result);
    afx_msg void OnSelChanged(NMHDR* notify, LRESULT* result);
    afx_msg void OnNewByCriteria();
    afx_msg void OnNewBySelection();
    afx_msg void OnRemove();
    afx_msg void OnAddSubCriterion();
    afx_msg void OnApplyClicked() { Apply(); }
    afx_msg void OnNameChange();
    afx_msg void OnNameKillFocus();

private:
    void PlacePages();
    void InsertSelections(HTREEITEM parent, const CustomSelectList& list);
    HTREEITEM FindItem(HTREEITEM from, DWORD_PTR id) const;
    void SelectionChanged();
    void ShowPage(int kind);
    void PlaceLabel(const char* text, int width);
    // False (and, when asked, the message) when two by-criteria selections share a name.
    bool NamesAreUnique(bool speak);
    void AddSelection(HTREEITEM parent, int kind);
    CString NewName(HTREEITEM parent) const;
    int SmallestFreeId() const;
    bool Apply();

    int m_mode;
    CDlg_CustomDB_ByCriteria m_criteriaPage;
    CDlg_CustomDB_BySelection m_selectionPage;
    CustomSelectList m_criteria;
    CustomSelectList m_bySelection;
    CustomSelectParam* m_selected = nullptr;
    CustomSelectList* m_selectedHolder = nullptr;
    HTREEITEM m_previousItem = nullptr;
    HTREEITEM m_byCriteriaItem = nullptr;
    HTREEITEM m_bySelectionItem = nullptr;

    CTreeCtrl m_tree;
    CButton m_newByCriteria;
    CButton m_remove;
    CButton m_addSub;
    CStatic m_label;
    CEdit m_name;

    DECLARE_MESSAGE_MAP()
};
