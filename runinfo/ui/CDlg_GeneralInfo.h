#pragma once
// "General Information" of one run: event date, run type, run name, drive and driven gear
// teeth, wheel circumference and the run comments. The caller reads the texts back after OK.

#include "runfile/DrkRun.h"
#include "runinfo/ui/CRunInfoDialog.h"

class CDlg_GeneralInfo : public CRunInfoDialog
{
public:
    // runRecord is read here and while the dialog runs (the date parser starts from its moment);
    // it is never written. focusCode: -1 for none.
    CDlg_GeneralInfo(DRK_RUN* runRecord, int focusCode, CWnd* parent);

    static constexpr int kRunNotesLimit = 249;

    DRK_RUN* m_pRunRecord; // not owned
    CString m_strEventDate;
    CString m_strRunName;
    CString m_strDriveNumber;
    CString m_strDrivenNumber;
    CString m_strWheelCirc;
    int m_nRunType = -1; // 0 time trial, 1 qualification, 2 elimination; -1 none checked
    CString m_strComments;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};
