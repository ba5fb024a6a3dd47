#pragma once
// "Plot settings": edits the profile slot of one analysis view — its name, screen and print
// colours, the order of its shown channels, colouring by run, the colour channel with its bands
// and, on the "Time", "XY" and "Histo" pages, the graph settings. Nothing reaches the profile
// before Apply or OK, except a page the user applies when leaving its tab.

#include "controls/CXListCtrl.h"
#include "controls/CXTabCtrl.h"
#include "platform/Afx.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CListBox.h"
#include "views/CXListCtrlLegenda3D.h"
#include "views/PlotColours.h"

#include <memory>
#include <vector>

class CDlg_SetHistoGraph;
class CDlg_SetTimeGraph;
class CDlg_SetXYGraph;
class CView_Time;
class CVelloranDoc;
class ViewSetProfile;

class CDlg_PlotSettings : public CDialog
{
    DECLARE_DYNAMIC(CDlg_PlotSettings)

public:
    CDlg_PlotSettings(CVelloranDoc* doc, CView_Time* view, int viewSlot, ViewSetProfile* profile,
                      CWnd* parent = nullptr);
    ~CDlg_PlotSettings() override;

    // One row of the colour list: its text and the colour it edits in either set.
    struct ColourRow
    {
        LPCSTR text;
        COLORREF PlotColours::*colour;
    };
    // The rows for a race length type: the four common ones, then its stretches.
    static std::vector<ColourRow> ColourRows(int raceLengthType);
    // The dark screen colours of "Def. Black".
    static PlotColours DarkColours();
    // The view's whole channel order after the listed channels were reordered: they take, in
    // their new order, the places they held; the others keep theirs.
    static std::vector<CString> MergeChannelOrder(const std::vector<CString>& stored,
                                                  const std::vector<CString>& listed);

    enum Tab
    {
        TAB_TIME,
        TAB_XY,
        TAB_HISTO
    };
    enum ColourColumn
    {
        COLUMN_OBJECT,
        COLUMN_VIEW,
        COLUMN_PRINT
    };
    static constexpr UINT_PTR kPickerTimer = 2;
    static constexpr UINT kPickerDelay = 100;  // ms: the clicks of one gesture open one picker
    static constexpr int kProfileNameLimit = 30;
    static constexpr int kFewestBands = 2, kMostBands = 10;

    void Apply();
    BOOL IsModified() const { return m_bModified != 0; }
    CDlg_SetTimeGraph* GetTimePage() const { return m_pTimePage.get(); }
    CDlg_SetXYGraph* GetXYPage() const { return m_pXYPage.get(); }
    CDlg_SetHistoGraph* GetHistoPage() const { return m_pHistoPage.get(); }

    CXTabCtrl m_tabs;
    CXListCtrl m_lstColours;
    CListBox m_lstShown;
    CListBox m_lstColourChannel;
    CComboBox m_cmbBands;
    CXListCtrlLegenda3D m_lstBands;

    PlotColours m_viewColours;
    PlotColours m_printColours;
    CString m_strProfileName;
    int m_nPerRun = 0;
    int m_nUse3D = 0;
    int m_nUseLower = 0;
    int m_nUseGreater = 0;
    int m_nBands = kMostBands;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnTabChanging(NMHDR* header, LRESULT* result);
    afx_msg void OnColourListClick(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnColourButton(WPARAM row, LPARAM column);
    afx_msg void OnProfileNameChange();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnViewWhite();
    afx_msg void OnViewBlack();
    afx_msg void OnPrintWhite();
    afx_msg void OnPerRunColour();
    afx_msg void OnUseColourChannel();
    afx_msg void OnColourChannelChange();
    afx_msg void OnBandCountChange();
    afx_msg void OnOutsideBandsClicked();
    afx_msg void OnDefaultBandColours();
    DECLARE_MESSAGE_MAP()

private:
    void FillColourList();
    void AskForColour(int row, int column);
    void PickColour();
    PlotColours& ColourSet(int column) { return column == COLUMN_PRINT ? m_printColours : m_viewColours; }
    void MoveShownChannel(int step);
    void EnableColourChannelControls();
    void RefillBands();
    void ApplyChannelOrder();
    void ApplyColourChannel();
    void ApplyCurrentPage();

    CVelloranDoc* m_pDoc;                  // not owned
    CView_Time* m_pView;                   // not owned
    ViewSetProfile* m_pProfile;            // the document's, not owned
    int m_nView;
    std::unique_ptr<CDlg_SetTimeGraph> m_pTimePage;
    std::unique_ptr<CDlg_SetXYGraph> m_pXYPage;
    std::unique_ptr<CDlg_SetHistoGraph> m_pHistoPage;
    BYTE m_bModified = 0;
    int m_nPendingRow = -1;
    int m_nPendingColumn = -1;
};
