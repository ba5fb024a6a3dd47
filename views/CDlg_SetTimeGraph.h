#pragma once
// The "Time" page of the plot settings: line width, cursor tags and the time graph's marker
// flags of one view slot. The page edits copies; ApplyToProfile writes them into the slot and
// has the view reload its current graph.

#include "platform/Afx.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CComboBox.h"

class CView_Time;
class ViewSetProfile;

class CDlg_SetTimeGraph : public CDialog
{
    DECLARE_DYNAMIC(CDlg_SetTimeGraph)

public:
    CDlg_SetTimeGraph(CView_Time* view, int viewSlot, ViewSetProfile* profile, CWnd* parent = nullptr);

    BOOL IsModified() const { return m_bModified != 0; }
    void ApplyToProfile();

    static constexpr int kLineWidths = 10;  // "1" to "10"

    CComboBox m_cmbLineWidth;
    CComboBox m_cmbCursorTags;
    CButton m_chkSegmentBolding;
    CButton m_chkShiftRpm;
    CButton m_chkRpmShaft;
    CButton m_chkCarReaction;

    int m_nLineWidth = 0;
    int m_nCursorTags = 0;
    BYTE m_bRateWithDelta = 0;
    BYTE m_bSegmentBolding = 0;
    BYTE m_bShiftRpm = 0;
    BYTE m_bRpmShaft = 0;
    BYTE m_bCarReaction = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnLineWidth();
    afx_msg void OnCursorTags();
    afx_msg void OnFlagClicked();
    DECLARE_MESSAGE_MAP()

private:
    CView_Time* m_pView;
    ViewSetProfile* m_pProfile;
    int m_nView;
    BYTE m_bModified = 0;
};
