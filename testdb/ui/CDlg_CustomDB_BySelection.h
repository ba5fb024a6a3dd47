#pragma once
// The page of the personal-selection editor on which the runs of one explicit-run selection are
// chosen: every run of the test database is listed once, in the left tree (available) or the right
// one (selected), and two buttons move the chosen run across. A sub-selection offers only the runs
// its parent holds. Changes go at once into the editor's working copy.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CTreeCtrl.h"
#include "testdb/CustomSelectParam.h"

#include <utility>
#include <vector>

class CDlg_CustomDB_BySelection : public CDialog
{
public:
    // Reads the catalogue of runs (hidden ones included).
    CDlg_CustomDB_BySelection();

    // With SW_SHOW the page remembers the working list and the selection and fills itself; then
    // it is shown or hidden as commanded.
    void Show(int command, CustomSelectList* list = nullptr, CustomSelectParam* node = nullptr);

    // (CODICE_RUN, "run name (test name)") of every run, tests from the last to the first.
    const std::vector<std::pair<int32_t, CString>>& Catalogue() const { return m_catalogue; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnAvailableSelChanged(NMHDR* notify, LRESULT* result);
    afx_msg void OnSelectedSelChanged(NMHDR* notify, LRESULT* result);
    afx_msg void OnAvailableKillFocus(NMHDR* notify, LRESULT* result);
    afx_msg void OnSelectedKillFocus(NMHDR* notify, LRESULT* result);
    afx_msg void OnAdd();
    afx_msg void OnRemove();

private:
    void ReadCatalogue();
    void Fill();
    // Moves the chosen run of one tree to the other and changes the selection's runs.
    void Move(CTreeCtrl& from, CTreeCtrl& to, bool adding);
    void LostFocus(CTreeCtrl& tree, CButton& button);

    std::vector<std::pair<int32_t, CString>> m_catalogue;
    CustomSelectList* m_list = nullptr;
    CustomSelectParam* m_node = nullptr;
    CTreeCtrl m_available;
    CTreeCtrl m_selected;
    CButton m_addButton;
    CButton m_removeButton;

    DECLARE_MESSAGE_MAP()
};
