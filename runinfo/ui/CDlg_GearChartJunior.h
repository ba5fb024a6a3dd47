#pragma once
// "Gear chart": the junior-dragster gearing tool for one run. It reads the run's wheel, drive and
// driven values (never writes the run), shows the tab control of tires with its table, and keeps
// its own size and place in the gear settings file. Settings opens the gear settings dialog and
// rebuilds the chart afterwards.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "runinfo/CINIGearSettings.h"
#include "runinfo/ui/CXTabCtrlGearChartJunior.h"

struct DRK_RUN;

class CDlg_GearChartJunior : public CDialog, public CINIGearSettings
{
public:
    static constexpr int MIN_WIDTH = 500;
    static constexpr int MIN_HEIGHT = 300;
    static constexpr int MAX_WIDTH = 1000;
    static constexpr int MAX_HEIGHT = 800;

    // The run record is read only, and must outlive the dialog.
    CDlg_GearChartJunior(const DRK_RUN* run, CWnd* parent = nullptr);

    void RecalcLayout();
    // The run's wheel circumference in inches (the record keeps millimetres).
    float RunWheelInches() const;
    WORD RunDrive() const;
    WORD RunDriven() const;

    const DRK_RUN* m_pRun;
    CXTabCtrlGearChartJunior m_tabs;
    CButton m_btnCancel;
    CButton m_btnOk;
    CButton m_btnSettings;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnSettings();
    DECLARE_MESSAGE_MAP()
};
