#pragma once
// The "Histo" page of the plot settings: histogram type and bin count of one view slot, edited
// as copies until ApplyToProfile.

#include "platform/Afx.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CListBox.h"

class CView_Time;
class ViewSetProfile;

class CDlg_SetHistoGraph : public CDialog
{
    DECLARE_DYNAMIC(CDlg_SetHistoGraph)

public:
    CDlg_SetHistoGraph(CView_Time* view, int viewSlot, ViewSetProfile* profile, CWnd* parent = nullptr);

    BOOL IsModified() const { return m_bModified != 0; }
    void ApplyToProfile();

    static constexpr int kFewestBins = 3;
    static constexpr int kMostBins = 50;

    CListBox m_lstBins;
    int m_nBins = 15;
    int m_nHistoType = 0;  // 0 time, 1 percentage

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnBinsChange();
    afx_msg void OnTypeClicked();
    DECLARE_MESSAGE_MAP()

private:
    CView_Time* m_pView;
    ViewSetProfile* m_pProfile;
    int m_nView;
    BYTE m_bModified = 0;
};
