#pragma once
// "Color Channel Settings": whether an analysis view colours its traces by a second channel, which
// channel that is, how many bands it has, whether the lowest and highest bands take the values
// outside the channel's scale, and the band colours. The plot settings dialog edits the same
// settings; this dialog stands alone on the same band list. Apply and OK store into the view's
// profile slot and redraw the view.

#include "platform/Afx.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CListBox.h"
#include "views/CXListCtrlLegenda3D.h"

class CVelloranDoc;
class CView_Time;
class ViewSetProfile;

class CDlg_3DSettings : public CDialog
{
    DECLARE_DYNAMIC(CDlg_3DSettings)

public:
    CDlg_3DSettings(CVelloranDoc* doc, CView_Time* view, int viewIndex, ViewSetProfile* profile, CWnd* parent = nullptr);

    // Stores the settings when something changed since the last Apply.
    void Apply();
    bool IsModified() const { return m_bModified != 0; }

    CListBox m_lstChannels;
    CComboBox m_cmbBands;
    CXListCtrlLegenda3D m_lstLegend;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnApply() { Apply(); }
    afx_msg void OnUseColourChannel();
    afx_msg void OnUseLowerOrGreater();
    afx_msg void OnChannelChange();
    afx_msg void OnBandCountChange();
    afx_msg void OnDefaultColours();
    DECLARE_MESSAGE_MAP()

private:
    void FillChannelList();
    void FillBandCounts();
    void RefreshLegend();
    void EnableControls();
    CString SelectedChannel() const;

    CVelloranDoc* m_pDoc;         // not owned
    CView_Time* m_pView;          // the view to redraw, not owned
    ViewSetProfile* m_pProfile;   // not owned
    int m_nView;
    BYTE m_bModified = 0;
    int m_nUse3D = 0;
    int m_nUseLower = 0;
    int m_nUseGreater = 0;
    int m_nBands = 0;
};
