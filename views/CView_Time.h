#pragma once
// The analysis view of one view slot: a run tab strip, the time, XY and histogram graphs (one
// shown), the run navigator with its buttons, the measures list, and either the time-slip and
// weather panels (one shown run) or two run selectors (two shown runs). The view draws nothing
// itself: it creates and lays out its children, relays the document's update hints to them and
// turns commands, keys and control notifications into document operations. Shared display state
// (time window, cursor, Tied) lives in the profile store and the runs; the view changes it only
// through the document, which answers with hints to every view.

#include "platform/Afx.h"
#include "platform/gdi/CFont.h"
#include "platform/ui/CView.h"
#include "platform/ui/controls/CComboBox.h"

#include <cstdint>
#include <memory>

class CButton;
class CCmdUI;
class CVelloranDoc;
class CWndHistoGraph;
class CWndRunHistory;
class CWndTimeGraph;
class CWndWeather;
class CWndXYGraph;
class CXButton;
class CXListCtrlMisure;
class CXListCtrlTimeSlip;
class CXTabCtrl;
class CDRKRun;
class ViewSetProfile;
struct PRINT_LINES;

class CView_Time : public CView
{
    DECLARE_DYNCREATE(CView_Time)

public:
    // Child window ids.
    enum ChildId : UINT
    {
        IDC_RUN_TABS = 1002,
        IDC_REMOVE_VIEW = 2075,
        IDC_TIME_GRAPH = 1783,
        IDC_XY_GRAPH = 1784,
        IDC_HISTO_GRAPH = 1785,
        IDC_WEATHER = 1617,
        IDC_RUN_HISTORY = 1598,
        IDC_MEASURES = 1599,
        IDC_TIME_SLIP = 1619,
        IDC_COMPARE_RUN_1 = 1602,
        IDC_COMPARE_RUN_2 = 1603,
        IDC_FORWARD = 1604,
        IDC_BACK = 1605,
        IDC_GO_TO_START = 1806,
        IDC_TIE = 1807,
        IDC_CURSOR_MODE = 1808,
    };
    // The standard time windows, ms, smallest first.
    static constexpr uint32_t TIME_WINDOWS[] = {2000, 4000, 6000, 8000, 10000, 14000, 20000};

    CView_Time();
    ~CView_Time() override;

    CVelloranDoc* GetDocument() const;
    int GetViewSlot() const { return m_nView; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    // The analysis page: header with run blocks, the view's graph as body, the footer band.
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) override;

    // ---- operations of the view's windows
    void RecalcLayout();
    void RefreshForShownRuns();
    void SetPlacement(int view, int placement);
    void ShowTimeGraph();
    void ShowXYGraph();
    void ShowHistoGraph();
    void ReloadCurrentGraph();
    void RefreshCurrentGraph();
    void SetMeasureColour(int view, int run, const CString& name, COLORREF colour);
    void SetMeasureShown(int view, const CString& name, BOOL shown);
    void SetMeasureAxOvlpd(int view, const CString& name, BOOL on);
    void SetMeasureAxMixed(int view, const CString& name, BOOL on);
    void StepMeasureGroup(int view, const CString& name, BOOL back);
    void SetViewName(const CString& name);
    void ZoomIn();
    void ZoomOut();

    // ---- the children, for the document's hand-offs and the tests
    CXTabCtrl* GetRunTabs() const { return m_pRunTabs.get(); }
    CComboBox* GetCompareRun1() { return &m_cmbRun1; }
    CComboBox* GetCompareRun2() { return &m_cmbRun2; }
    CWndTimeGraph* GetTimeGraph() const { return m_pTimeGraph.get(); }
    CWndXYGraph* GetXYGraph() const { return m_pXYGraph.get(); }
    CWndHistoGraph* GetHistoGraph() const { return m_pHistoGraph.get(); }
    CWndWeather* GetWeather() const { return m_pWeather.get(); }
    CWndRunHistory* GetRunHistory() const { return m_pRunHistory.get(); }
    CXListCtrlMisure* GetMeasures() const { return m_pMeasures.get(); }
    CXListCtrlTimeSlip* GetTimeSlip() const { return m_pTimeSlip.get(); }
    int GetFirstRunTab() const { return m_nFirstRunTab; }

    // The left column's width for a measures list of totalWidth pixels.
    static int LeftColumnWidth(int totalWidth, int placement, bool colourChannel);
    // The expanded time slip's height.
    static int TimeSlipHeight(int raceLengthType, bool etRow);
    // A run's channel table for its printed block: the names and values at the time-slip marks of
    // the race length of the file's first (at most four) logged channels.
    static void FillPrintLines(CDRKRun* run, int raceLengthType, PRINT_LINES& lines);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    afx_msg void OnFilePrintPreview();
    afx_msg void OnUnload();
    afx_msg void OnUpdateUnload(CCmdUI* ui);
    afx_msg void OnTimeWindow(UINT id);
    afx_msg void OnUpdateTimeWindow(CCmdUI* ui);
    afx_msg void OnZoomIn() { ZoomIn(); }
    afx_msg void OnUpdateZoomIn(CCmdUI* ui);
    afx_msg void OnZoomOut() { ZoomOut(); }
    afx_msg void OnUpdateZoomOut(CCmdUI* ui);
    afx_msg void OnChangeGraphType();
    afx_msg void OnPlacement(UINT id);
    afx_msg void OnUpdatePlacement(CCmdUI* ui);
    afx_msg void OnRemoveAnalysisView();
    afx_msg void OnUpdateRemoveAnalysisView(CCmdUI* ui);
    afx_msg void OnLoggedChannels();
    afx_msg void OnUpdateLoggedChannels(CCmdUI* ui);
    afx_msg void OnChangePlotType();
    afx_msg void OnPlotType(UINT id);
    afx_msg void OnUpdatePlotType(CCmdUI* ui);
    afx_msg void OnColourChannel();
    afx_msg void OnUpdateColourChannel(CCmdUI* ui);
    afx_msg void OnPerRunColour();
    afx_msg void OnUpdatePerRunColour(CCmdUI* ui);
    afx_msg void OnShowEtPrediction();
    afx_msg void OnUpdateShowEtPrediction(CCmdUI* ui);
    afx_msg void OnGearingUtility();
    afx_msg void OnUpdateGearingUtility(CCmdUI* ui);
    afx_msg void OnPlotSettings();

    afx_msg void OnRunTabChange(NMHDR* notify, LRESULT* result);
    afx_msg void OnCompareRun1Change();
    afx_msg void OnCompareRun2Change();
    afx_msg void OnForward();
    afx_msg void OnBack();
    afx_msg void OnGoToStart();
    afx_msg void OnTie();
    afx_msg void OnCursorMode();

    afx_msg LRESULT OnCloseTab(WPARAM tab, LPARAM);
    afx_msg LRESULT OnPanelResized(WPARAM panel, LPARAM);
    afx_msg LRESULT OnPanelSettings(WPARAM panel, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool CreateChildren();
    void FillRunTabsAndSelectors();
    // Lists, graph caches and values after a change of the view's measures; the navigator's
    // cache too unless the change leaves its traces alone.
    void RefreshMeasures(bool navigator);
    void ResetGraphCaches();
    // Shows the graph window of a graph type; another type shows none.
    void ShowGraph(int graphType);
    // ShowTimeGraph, ShowXYGraph or ShowHistoGraph by graph type.
    void SwitchGraph(int graphType);
    // Unload and the close zone of a run tab: only with at most one shown run.
    void UnloadRunOfTab(int tab);
    void MoveWindowStarts(int deltaMs);
    // Exactly one shown run that has an ET prediction, a vehicle and race length that have one.
    bool CanShowEt() const;
    void JumpToNextMark(BOOL forward);

    CFont m_font;
    int32_t m_nView = -1;
    CVelloranDoc* m_pDoc = nullptr;          // not owned
    ViewSetProfile* m_pProfile = nullptr;    // the document's, not owned
    int32_t m_nFirstRunTab = 0;
    BYTE m_bShiftDown = 0;
    std::unique_ptr<CWndTimeGraph> m_pTimeGraph;
    std::unique_ptr<CWndXYGraph> m_pXYGraph;
    std::unique_ptr<CWndHistoGraph> m_pHistoGraph;
    std::unique_ptr<CWndWeather> m_pWeather;
    std::unique_ptr<CWndRunHistory> m_pRunHistory;
    std::unique_ptr<CXListCtrlMisure> m_pMeasures;
    std::unique_ptr<CXListCtrlTimeSlip> m_pTimeSlip;
    std::unique_ptr<CXTabCtrl> m_pRunTabs;
    std::unique_ptr<CButton> m_pBtnRemove;
    CComboBox m_cmbRun1;
    CComboBox m_cmbRun2;
    std::unique_ptr<CXButton> m_pBtnForward;
    std::unique_ptr<CXButton> m_pBtnBack;
    std::unique_ptr<CXButton> m_pBtnStart;
    std::unique_ptr<CButton> m_pBtnTie;
    std::unique_ptr<CButton> m_pBtnCursor;
};
