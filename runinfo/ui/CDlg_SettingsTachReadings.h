#pragma once
// "Settings and Tach Readings" of one run: the engine readings (maximum rpm and temperatures)
// and the launch settings (rpm, temperatures, tire pressure), each group with a comment. Temp1 is
// the exhaust temperature, Temp2 the cylinder-head temperature. The caller reads the texts back
// after OK.

#include "runfile/DrkRun.h"
#include "runinfo/ui/CRunInfoDialog.h"

class CDlg_SettingsTachReadings : public CRunInfoDialog
{
public:
    // focusCode: -1 for none.
    CDlg_SettingsTachReadings(DRK_RUN* runRecord, int focusCode, CWnd* parent);

    static constexpr int kCommentsLimit = 149;

    CString m_strLaunchRpm;
    CString m_strLaunchTemp2;
    CString m_strLaunchTemp1;
    CString m_strPressRearTire;
    CString m_strMaxRpm;
    CString m_strMaxTemp2;
    CString m_strMaxTemp1;
    CString m_strReadingsComments;
    CString m_strSettingsComments;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};
