#pragma once
// "ET prediction settings": the open runs with a full time slip for the race length in use, the
// stored ET reference tables with the one in use selected, and the buttons that save a run as a
// new reference, choose a stored one or delete one. Predictions already made are not redone here;
// the user is told to reopen the runs.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CListBox.h"
#include "runinfo/CPrevisioneET.h"

class CVelloranDoc;
struct DRK_RUN;

class CDlg_ETprediction : public CDialog
{
public:
    static constexpr UINT_PTR BUTTON_TIMER = 1;
    static constexpr UINT BUTTON_TIMER_PERIOD = 100;

    // The document is not owned.
    CDlg_ETprediction(CVelloranDoc* document, CWnd* parent = nullptr);

    void FillGoodRuns();
    void FillReferences();
    void ShowCurrentReference();
    // Whether a run's time slip is complete for the race length type.
    static bool IsGoodRun(const DRK_RUN& record, int raceLengthType);

    CPrevisioneET m_prediction;
    CVelloranDoc* m_pDoc;
    CListBox m_listGoodRuns;
    CListBox m_listReferences;
    CString m_strStatus;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSaveAsReference();
    afx_msg void OnUseReference();
    afx_msg void OnDeleteReference();
    DECLARE_MESSAGE_MAP()

private:
    // The selected entry's text; empty when nothing is selected.
    CString SelectedReference() const;
    void RefreshReferences();
};
