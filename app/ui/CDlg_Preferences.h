#pragma once
// "Preferences": race length, vehicle type, the instruments used and the racing team's name,
// information and logo. The caller sets the fields before the dialog runs and reads them after OK.

#include "controls/CStaticPicture.h"
#include "platform/ui/CDialog.h"

class CDlg_Preferences : public CDialog
{
public:
    explicit CDlg_Preferences(CWnd* parent = nullptr);

    int m_nRunLength = 0;                  // race length type 0..4
    int m_nVehicleType = 0;                // 0..3
    int m_bInstruments[4] = {1, 1, 1, 1};  // the four instrument families
    CString m_strTeamName;
    CString m_strTeamInfo;
    CString m_strLogoPath;
    CStaticPicture m_logo;

    static constexpr int kMaxTeamName = 50;
    static constexpr int kMaxTeamInfo = 250;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnInstrumentClicked();
    afx_msg void OnChoosePicture();
    afx_msg void OnNoPicture();

    DECLARE_MESSAGE_MAP()
};
