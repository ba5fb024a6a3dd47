#pragma once
// The page of the personal-selection editor on which one by-criteria selection is edited: its time
// window and its lists of championships, tracks, drivers and vehicles. Every change goes at once
// into the editor's working copy and is pushed down to the sub-selections, which stay inside their
// parent; for a sub-selection the page offers only what its parent allows.

#include "controls/CCheckComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CDateTimeCtrl.h"
#include "platform/ui/controls/CStatic.h"
#include "testdb/CustomSelectParam.h"

#include <map>
#include <utility>
#include <vector>

class CDlg_CustomDB_ByCriteria : public CDialog
{
public:
    // Attribute numbers: 0 the time window, then the four lists.
    enum Attribute
    {
        ATTR_TIME = 0,
        ATTR_CHAMPIONSHIP = 1,
        ATTR_TRACK = 2,
        ATTR_RACER = 3,
        ATTR_VEHICLE = 4,
    };
    static constexpr int LIST_ATTRIBUTES = 4;

    // Reads the four lookup tables of the test database.
    CDlg_CustomDB_ByCriteria();

    // With SW_SHOW the page remembers the working list and the selection and fills itself; then
    // it is shown or hidden as commanded.
    void Show(int command, CustomSelectList* list = nullptr, CustomSelectParam* node = nullptr);
    // Pushes the parent's constraint of that attribute into the selection and its descendants.
    void PropagateToChildren(CustomSelectParam& selection, int attribute);

    static int32_t& FlagOf(CustomSelectParam& selection, int attribute);
    static std::vector<int32_t>& ListOf(CustomSelectParam& selection, int attribute);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnTimeWindowClicked();
    afx_msg void OnAttributeClicked(UINT id);
    afx_msg void OnFromCloseUp(NMHDR* notify, LRESULT* result);
    afx_msg void OnToCloseUp(NMHDR* notify, LRESULT* result);
    afx_msg void OnChampionshipCloseUp() { OnComboCloseUp(ATTR_CHAMPIONSHIP); }
    afx_msg void OnTrackCloseUp() { OnComboCloseUp(ATTR_TRACK); }
    afx_msg void OnRacerCloseUp() { OnComboCloseUp(ATTR_RACER); }
    afx_msg void OnVehicleCloseUp() { OnComboCloseUp(ATTR_VEHICLE); }

private:
    void Fill();
    void FillAttribute(int attribute, CustomSelectParam& copy, CustomSelectParam* parent);
    void FillTimeWindow(CustomSelectParam& copy, CustomSelectParam* parent);
    void EnableTimeWindow(bool enable);
    void OnComboCloseUp(int attribute);
    void PushToChildren(int attribute);
    CustomSelectParam* FindParent(const CustomSelectParam& selection);

    // (name, code) in table order.
    std::vector<std::pair<CString, int>> m_rows[LIST_ATTRIBUTES + 1];
    std::map<int, CString> m_names[LIST_ATTRIBUTES + 1];
    CustomSelectList* m_list = nullptr;
    CustomSelectParam* m_node = nullptr;

    CButton m_timeCheck;
    CStatic m_fromLabel;
    CStatic m_toLabel;
    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
    CButton m_checks[LIST_ATTRIBUTES + 1];
    CCheckComboBox m_combos[LIST_ATTRIBUTES + 1];

    DECLARE_MESSAGE_MAP()
};
