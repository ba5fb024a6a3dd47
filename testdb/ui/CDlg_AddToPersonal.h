#pragma once
// Adds runs of the run grid to an explicit-run selection. As the modal dialog "Add to Personal
// Selection" the user picks the selection in a tree that shows in bold where the runs can go; unseen
// (evaluation mode, during the run grid's drag) it answers whether the runs can go into a selection
// and adds them on drop. A run can go into a selection that does not hold it yet and whose every
// ancestor holds it.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CStatic.h"
#include "platform/ui/controls/CTreeCtrl.h"
#include "testdb/CustomSelectParam.h"

#include <map>
#include <vector>

class CDlg_AddToPersonal : public CDialog
{
public:
    // Window heights (pixels) with the note rolled up and unrolled.
    static constexpr int HEIGHT_SHORT = 195;
    static constexpr int HEIGHT_WITH_NOTE = 285;

    CDlg_AddToPersonal(const std::vector<int32_t>& runs, CWnd* parent = nullptr);

    // Copies the store's explicit-run selections and walks them: in evaluation mode into the map of
    // addable selections, otherwise into the tree.
    void Prepare();
    bool CanAddTo(int id) const;
    // Evaluation mode: adds the runs to that selection and stores the result.
    void AddTo(int id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTreeSelChanged(NMHDR* notify, LRESULT* result);

private:
    void Walk(HTREEITEM parent, CustomSelectList& list, const std::vector<int32_t>& runs);
    static bool Adding(int id, CustomSelectList& list, const std::vector<int32_t>& runs);
    void SetHeight(int height);

    CustomSelectList m_selections;
    std::vector<int32_t> m_runs;
    bool m_evaluation = true;
    std::map<int, bool> m_addable;
    CTreeCtrl m_tree;
    CStatic m_note;
    CButton m_okButton;
    CButton m_cancelButton;

    DECLARE_MESSAGE_MAP()
};
