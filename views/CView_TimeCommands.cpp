// The analysis view's answers to the user and to the document: commands with their enabling
// rules, its controls' notifications, the panels' registered messages, update hints, keys and
// the wheel. Actions on runs, windows, cursor and Tied go through the document, which answers
// every view with a hint; actions on the view's own settings change its profile slot directly.

#include "views/CView_Time.h"

#include "app/CVelloranApp.h"
#include "app/CXWinApp.h"
#include "app/ProgramGlobals.h"
#include "app/ui/CVelloranDoc.h"
#include "controls/CXButton.h"
#include "controls/CXTabCtrl.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/controls/CButton.h"
#include "resources/ids.h"
#include "runfile/CDRKRun.h"
#include "runinfo/ui/CXListCtrlTimeSlip.h"
#include "views/CDlg_PlotSettings.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndRunHistory.h"
#include "views/CWndTimeGraph.h"
#include "views/CWndWeather.h"
#include "views/CWndXYGraph.h"
#include "views/CXListCtrlMisure.h"
#include "views/ViewSetProfile.h"

#include <iterator>

BEGIN_MESSAGE_MAP(CView_Time, CView)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_MOUSEWHEEL()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_DATA_UNLOAD, OnUnload)
ON_UPDATE_COMMAND_UI(ID_DATA_UNLOAD, OnUpdateUnload)
ON_COMMAND_RANGE(ID_TIME_WINDOW_10S, ID_TIME_WINDOW_20S, OnTimeWindow)
ON_UPDATE_COMMAND_UI_RANGE(ID_TIME_WINDOW_10S, ID_TIME_WINDOW_20S, OnUpdateTimeWindow)
ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoomIn)
ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoomOut)
ON_COMMAND(ID_CHANGE_GRAPH_TYPE, OnChangeGraphType)
ON_COMMAND_RANGE(ID_GRAPHS_OVERLAPPED, ID_GRAPHS_TILED, OnPlacement)
ON_UPDATE_COMMAND_UI_RANGE(ID_GRAPHS_OVERLAPPED, ID_GRAPHS_TILED, OnUpdatePlacement)
ON_COMMAND(ID_REMOVE_ANALYSIS_VIEW, OnRemoveAnalysisView)
ON_UPDATE_COMMAND_UI(ID_REMOVE_ANALYSIS_VIEW, OnUpdateRemoveAnalysisView)
ON_COMMAND(ID_LOGGED_CHANNELS, OnLoggedChannels)
ON_UPDATE_COMMAND_UI(ID_LOGGED_CHANNELS, OnUpdateLoggedChannels)
ON_COMMAND(ID_CHANGE_PLOT_TYPE, OnChangePlotType)
ON_COMMAND_RANGE(ID_PLOT_HISTO, ID_PLOT_TIME, OnPlotType)
ON_UPDATE_COMMAND_UI_RANGE(ID_PLOT_HISTO, ID_PLOT_TIME, OnUpdatePlotType)
ON_COMMAND(ID_COLOR_CHANNEL, OnColourChannel)
ON_UPDATE_COMMAND_UI(ID_COLOR_CHANNEL, OnUpdateColourChannel)
ON_COMMAND(ID_PER_RUN_COLOR, OnPerRunColour)
ON_UPDATE_COMMAND_UI(ID_PER_RUN_COLOR, OnUpdatePerRunColour)
ON_COMMAND(ID_SHOW_ET_PREDICTION, OnShowEtPrediction)
ON_UPDATE_COMMAND_UI(ID_SHOW_ET_PREDICTION, OnUpdateShowEtPrediction)
ON_COMMAND(ID_GEARING_UTILITY, OnGearingUtility)
ON_UPDATE_COMMAND_UI(ID_GEARING_UTILITY, OnUpdateGearingUtility)
ON_COMMAND(ID_PLOT_SETTINGS, OnPlotSettings)
ON_NOTIFY(TCN_SELCHANGE, CView_Time::IDC_RUN_TABS, OnRunTabChange)
ON_CONTROL(CBN_SELCHANGE, CView_Time::IDC_COMPARE_RUN_1, OnCompareRun1Change)
ON_CONTROL(CBN_SELCHANGE, CView_Time::IDC_COMPARE_RUN_2, OnCompareRun2Change)
ON_BN_CLICKED(CView_Time::IDC_FORWARD, OnForward)
ON_BN_CLICKED(CView_Time::IDC_BACK, OnBack)
ON_BN_CLICKED(CView_Time::IDC_GO_TO_START, OnGoToStart)
ON_BN_CLICKED(CView_Time::IDC_TIE, OnTie)
ON_BN_CLICKED(CView_Time::IDC_CURSOR_MODE, OnCursorMode)
ON_BN_CLICKED(CView_Time::IDC_REMOVE_VIEW, OnRemoveAnalysisView)
ON_REGISTERED_MESSAGE(WM_XTABCTRL_CLOSETAB, OnCloseTab)
ON_REGISTERED_MESSAGE(WM_MOD_DIMENSIONI, OnPanelResized)
ON_REGISTERED_MESSAGE(WM_IMPOSTAZIONE, OnPanelSettings)
END_MESSAGE_MAP()

namespace {

constexpr int WINDOW_STEP_MS = 1000;      // ">>" and "<<"
constexpr float CURSOR_PAGE = 0.1f;       // Page Up and Page Down
constexpr uint32_t CURSOR_STEP_MS = 10;   // Left and Right

// The time window of each time-window command.
uint32_t TimeWindowOf(UINT id)
{
    // Maps a time-window command to its width in milliseconds, for example ID_TIME_WINDOW_6S gives
    // 6000; any id not listed, ID_TIME_WINDOW_20S among them, falls to the 20000 default.
    switch (id) {
    case ID_TIME_WINDOW_2S:
        return 2000;
    case ID_TIME_WINDOW_4S:
        return 4000;
    case ID_TIME_WINDOW_6S:
        return 6000;
    case ID_TIME_WINDOW_8S:
        return 8000;
    case ID_TIME_WINDOW_10S:
        return 10000;
    case ID_TIME_WINDOW_14S:
        return 14000;
    default:
        return 20000;
    }
}

} // namespace

// ---- time windows and zoom

void CView_Time::OnTimeWindow(UINT id) { m_pDoc->SetTimeWindow(TimeWindowOf(id), TRUE); }

// The menu item is checked only when the profile's window equals that item's width exactly, so a
// window set to a width no command has leaves every item unchecked.
void CView_Time::OnUpdateTimeWindow(CCmdUI* ui) { ui->SetCheck(m_pProfile->TimeWindow == TimeWindowOf(ui->m_nID)); }

// Steps to the entry after the current one in TIME_WINDOWS; the loop stops one short of the end,
// so the last entry has no successor, and a window that is not in the table leaves things
// unchanged.
void CView_Time::ZoomOut()
{
    const uint32_t now = m_pProfile->TimeWindow;
    for (size_t i = 0; i + 1 < std::size(TIME_WINDOWS); ++i)
        if (TIME_WINDOWS[i] == now) {
            m_pDoc->SetTimeWindow(TIME_WINDOWS[i + 1], TRUE);
            return;
        }
}

// Steps to the entry before the current one in TIME_WINDOWS, starting the search at index 1 so the
// first entry has no predecessor; a window not in the table does nothing.
void CView_Time::ZoomIn()
{
    const uint32_t now = m_pProfile->TimeWindow;
    for (size_t i = 1; i < std::size(TIME_WINDOWS); ++i)
        if (TIME_WINDOWS[i] == now) {
            m_pDoc->SetTimeWindow(TIME_WINDOWS[i - 1], TRUE);
            return;
        }
}

// Disables zoom-in at the first TIME_WINDOWS entry, which is the entry ZoomIn cannot step away
// from.
void CView_Time::OnUpdateZoomIn(CCmdUI* ui) { ui->Enable(m_pProfile->TimeWindow != TIME_WINDOWS[0]); }

// Disables zoom-out at the last TIME_WINDOWS entry, which is the entry ZoomOut cannot step away
// from.
void CView_Time::OnUpdateZoomOut(CCmdUI* ui) { ui->Enable(m_pProfile->TimeWindow != TIME_WINDOWS[std::size(TIME_WINDOWS) - 1]); }

// ---- runs

void CView_Time::UnloadRunOfTab(int tab)
{
    // Tabs before m_nFirstRunTab hold no runs. With m_nFirstRunTab 1 and tab 3, run is 2. A
    // negative or too-large index, or more than one shown run, unloads nothing.
    const int run = tab - m_nFirstRunTab;
    if (m_pDoc->GetShownRunCount() <= 1 && run >= 0 && run < m_pDoc->GetOpenRunCount())
        m_pDoc->UnloadOpenRun(run);
}

void CView_Time::OnUnload()
{
    UnloadRunOfTab(m_pRunTabs->GetCurSel());
    // The unload may have closed this view's frame: nothing of the view is touched any more.
}

// Enabled only with exactly one shown run, which is one of the cases UnloadRunOfTab accepts.
void CView_Time::OnUpdateUnload(CCmdUI* ui) { ui->Enable(m_pDoc->GetShownRunCount() == 1); }

LRESULT CView_Time::OnCloseTab(WPARAM tab, LPARAM)
{
    // The tab control's close message carries the tab index in wParam, and that index goes through
    // the same checks as the Unload command.
    UnloadRunOfTab(static_cast<int>(tab));
    return 0;
}

void CView_Time::OnRemoveAnalysisView()
{
    // With fewer than two views in use the request is ignored, so the last analysis view is never
    // removed.
    if (m_pProfile->GetUsedViewCount() >= 2)
        m_pDoc->RemoveAnalysisView(m_nView, this);
    // The view's frame is closed: nothing of the view is touched any more.
}

void CView_Time::OnUpdateRemoveAnalysisView(CCmdUI* ui) { ui->Enable(m_pProfile->GetUsedViewCount() >= 2); }

void CView_Time::OnLoggedChannels() { m_pDoc->ShowSetChannels(m_nView, 0, -1); }

void CView_Time::OnUpdateLoggedChannels(CCmdUI* ui) { ui->Enable(m_pDoc->GetOpenRunCount() > 0); }

void CView_Time::OnRunTabChange(NMHDR*, LRESULT* result)
{
    // The document reads the tab and both comparison combos and answers every view, this one
    // included, with hints.
    m_pDoc->OnRunTabChanged(this, m_pRunTabs.get(), &m_cmbRun1, &m_cmbRun2, m_nFirstRunTab);
    *result = 0;
}

void CView_Time::OnCompareRun1Change() { m_pDoc->OnCompareRun1Changed(this, &m_cmbRun1, &m_cmbRun2); }

void CView_Time::OnCompareRun2Change() { m_pDoc->OnCompareRun2Changed(this, &m_cmbRun1, &m_cmbRun2); }

// ---- navigator buttons

void CView_Time::MoveWindowStarts(int deltaMs)
{
    // Run 1's start moves only when two runs are shown. ">>" from a start of 3000 ms asks for 4000
    // ms; the int cast lets "<<" ask for a start below zero.
    const bool two = m_pDoc->GetShownRunCount() > 1;
    m_pDoc->SetRunWindowStart(static_cast<int>(m_pDoc->GetRunWindowStart(0)) + deltaMs, 0, TRUE);
    if (two)
        m_pDoc->SetRunWindowStart(static_cast<int>(m_pDoc->GetRunWindowStart(1)) + deltaMs, 1, TRUE);
}

void CView_Time::OnForward()
{
    // Each navigator button does nothing without a shown run.
    if (m_pDoc->GetShownRunCount() > 0)
        MoveWindowStarts(WINDOW_STEP_MS);
}

void CView_Time::OnBack()
{
    if (m_pDoc->GetShownRunCount() > 0)
        MoveWindowStarts(-WINDOW_STEP_MS);
}

void CView_Time::OnGoToStart()
{
    if (m_pDoc->GetShownRunCount() > 0)
        CWndRunHistory::GoToRunStarts(m_pDoc);
}

// By the time the click arrives the button's check state already holds the new value, and the
// document passes Tied on to the views through HINT_TIED.
void CView_Time::OnTie() { m_pDoc->SetTied(m_pBtnTie->GetCheck() == BST_CHECKED, TRUE); }

void CView_Time::OnCursorMode() { m_pRunHistory->SetCursorMode(m_pBtnCursor->GetCheck() == BST_CHECKED); }

// ---- layout and graph type

void CView_Time::OnChangeGraphType()
{
    // Placement 0 is tiled, 1 overlapped and 2 mixed, as in PlacementOf. A plain press goes tiled,
    // overlapped, mixed, tiled; with Ctrl held it goes the other way round. An out-of-range value
    // lands on overlapped.
    const int now = m_pProfile->Placement[m_nView];
    int next = 1;
    if (CXWinApp::IsCtrlKeyDown())
        next = now == 0 ? 2 : (now == 1 ? 0 : (now == 2 ? 1 : 1));
    else
        next = now == 0 ? 1 : (now == 1 ? 2 : (now == 2 ? 0 : 1));
    SetPlacement(m_nView, next);
}

// Menu ids 32782, 32783, 32784: overlapped, mixed, tiled.
static int PlacementOf(UINT id) { return id == ID_GRAPHS_OVERLAPPED ? 1 : (id == ID_GRAPHS_MIXED ? 2 : 0); }

void CView_Time::OnPlacement(UINT id) { SetPlacement(m_nView, PlacementOf(id)); }

void CView_Time::OnUpdatePlacement(CCmdUI* ui) { ui->SetCheck(m_pProfile->Placement[m_nView] == PlacementOf(ui->m_nID)); }

void CView_Time::OnChangePlotType()
{
    // GraphType 0 is time, 1 XY and 2 histogram, as in GraphTypeOf. A plain press goes 0, 1, 2, 0
    // and with Ctrl 0, 2, 1, 0; an out-of-range value is reset to the time graph.
    const int now = m_pProfile->GraphType[m_nView];
    int next = 0;
    if (CXWinApp::IsCtrlKeyDown())
        next = now == 0 ? 2 : (now == 2 ? 1 : 0);
    else
        next = now == 0 ? 1 : (now == 1 ? 2 : 0);
    if (now < 0 || now > 2)
        next = 0;
    SwitchGraph(next);
}

void CView_Time::SwitchGraph(int graphType)
{
    // Any value other than 0 or 1 shows the histogram.
    if (graphType == 0)
        ShowTimeGraph();
    else if (graphType == 1)
        ShowXYGraph();
    else
        ShowHistoGraph();
}

// Menu ids 32900, 32901, 32902: histogram, XY, time.
static int GraphTypeOf(UINT id) { return id == ID_PLOT_TIME ? 0 : (id == ID_PLOT_XY ? 1 : 2); }

void CView_Time::OnPlotType(UINT id) { SwitchGraph(GraphTypeOf(id)); }

void CView_Time::OnUpdatePlotType(CCmdUI* ui) { ui->SetCheck(m_pProfile->GraphType[m_nView] == GraphTypeOf(ui->m_nID)); }

void CView_Time::OnColourChannel()
{
    // Toggles the colour-channel flag in the view's profile slot. The layout, the measures list,
    // the cached graph pictures and the run history's cache were all built under the old flag, so
    // each is rebuilt before the values are refreshed.
    BYTE& flag = m_pProfile->b3D[m_nView];
    flag = flag ? 0 : 1;
    RecalcLayout();
    m_pMeasures->FillList();
    ResetGraphCaches();
    m_pRunHistory->ResetCache();
    m_pMeasures->UpdateValues();
}

void CView_Time::OnUpdateColourChannel(CCmdUI* ui) { ui->SetCheck(m_pProfile->b3D[m_nView] != 0); }

void CView_Time::OnPerRunColour()
{
    // Same rebuild as the colour-channel toggle except the layout, which the per-run flag does not
    // change.
    BYTE& flag = m_pProfile->bPerRun[m_nView];
    flag = flag ? 0 : 1;
    m_pMeasures->FillList();
    ResetGraphCaches();
    m_pRunHistory->ResetCache();
    m_pMeasures->UpdateValues();
}

void CView_Time::OnUpdatePerRunColour(CCmdUI* ui)
{
    // With exactly one shown run, per-run colouring is disabled and shown unchecked whatever the
    // stored flag holds; with none or two it is enabled.
    const bool oneRun = m_pDoc->GetShownRunCount() == 1;
    ui->Enable(!oneRun);
    ui->SetCheck(!oneRun && m_pProfile->bPerRun[m_nView] != 0);
}

void CView_Time::OnShowEtPrediction()
{
    BYTE& flag = m_pProfile->ShowET[m_nView];
    flag = flag ? 0 : 1;
    m_pTimeSlip->FillTimeSlip();
    m_pTimeGraph->LoadSettings();
    RecalcLayout();
}

void CView_Time::OnUpdateShowEtPrediction(CCmdUI* ui)
{
    const int vehicle = theApp.GetVehicleType();
    const int race = theApp.GetRaceLengthType();
    // Needs exactly one shown run whose data has a prediction, a vehicle type other than 2 or 3
    // and a race length type other than 3 or 4; the check mark is shown only when all of these
    // hold.
    const bool possible = m_pDoc->GetShownRunCount() == 1 && m_pDoc->GetShownRun(0)->HasEtPrediction() &&
                          vehicle != 2 && vehicle != 3 && race != 3 && race != 4;
    ui->Enable(possible);
    ui->SetCheck(possible && m_pProfile->ShowET[m_nView] != 0);
}

// Uses shown run 0, which the update handler guarantees by enabling the command only with one
// shown run.
void CView_Time::OnGearingUtility() { m_pDoc->ShowGearChart(m_pDoc->GetShownRun(0)); }

void CView_Time::OnUpdateGearingUtility(CCmdUI* ui)
{
    // Enabled only for vehicle type 0 and exactly one shown run.
    ui->Enable(theApp.GetVehicleType() == 0 && m_pDoc->GetShownRunCount() == 1);
}

// ---- panels

LRESULT CView_Time::OnPanelResized(WPARAM, LPARAM)
{
    // A panel that changed its size asks the view to lay its children out again.
    RecalcLayout();
    return 0;
}

LRESULT CView_Time::OnPanelSettings(WPARAM panel, LPARAM)
{
    // wParam carries the window of the panel whose settings button was pressed. The time slip and
    // weather branches pass shown run 0, so each of them needs a shown run.
    auto* window = reinterpret_cast<CWnd*>(panel);
    if (window == m_pMeasures.get())
        m_pDoc->ShowSetChannels(m_nView, 0, -1);
    else if (window == m_pTimeSlip.get() && m_pDoc->GetShownRunCount() > 0)
        m_pDoc->EditRunPerformance(m_pDoc->GetShownRun(0), -1);
    else if (window == m_pWeather.get() && m_pDoc->GetShownRunCount() > 0)
        m_pDoc->EditWeatherCondition(m_pDoc->GetShownRun(0), -1);
    return 0;
}

// ---- update hints

void CView_Time::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    switch (hint) {
    // A changed channel set refills the list and drops every cache that was drawn from the old
    // channels.
    case HINT_CHANNELS:
        m_pMeasures->FillList();
        ResetGraphCaches();
        m_pRunHistory->ResetCache();
        break;
    case HINT_RUNS_LOADED:
    case HINT_FILES_CLOSED:
        // Runs opening or closing rebuild the tabs and combos; values are refreshed only when at
        // least one run is still open.
        FillRunTabsAndSelectors();
        if (m_pDoc->GetOpenRunCount() > 0)
            m_pMeasures->UpdateValues();
        break;
    case HINT_TIME_WINDOW:
        ResetGraphCaches();
        m_pRunHistory->Invalidate(TRUE);
        m_pMeasures->UpdateValues();
        break;
    case HINT_CURSOR:
        // Only the cursor moved, so the graphs repaint without erasing. Their cached pictures stay
        // as they are and only the overlays are redrawn.
        m_pTimeGraph->Invalidate(FALSE);
        m_pXYGraph->Invalidate(FALSE);
        m_pHistoGraph->Invalidate(FALSE);
        m_pRunHistory->Invalidate(FALSE);
        m_pMeasures->UpdateValues();
        break;
    case HINT_TIME_SLIP:
    case HINT_WEATHER:
        m_pTimeSlip->FillTimeSlip();
        m_pWeather->Invalidate(TRUE);
        ResetGraphCaches();
        break;
    case HINT_GENERAL_INFO:
        ResetGraphCaches();
        break;
    case HINT_SHOWN_RUNS:
        RefreshForShownRuns();
        m_pMeasures->UpdateValues();
        break;
    case HINT_RUN_TAB:
        // The selection arrives as a value in the hint object and is set on the control directly,
        // without regenerating the tabs.
        m_pRunTabs->SetCurSel(HintValueOf(hintObject));
        break;
    case HINT_COMPARE_RUN_1:
        m_cmbRun1.SetCurSel(HintValueOf(hintObject));
        break;
    case HINT_COMPARE_RUN_2:
        m_cmbRun2.SetCurSel(HintValueOf(hintObject));
        break;
    case HINT_TIED:
        // Both the Tied button and the run history's copy of the flag follow the profile's Tied
        // value.
        m_pBtnTie->SetCheck(m_pProfile->Tied ? BST_CHECKED : BST_UNCHECKED);
        m_pRunHistory->m_bTied = m_pProfile->Tied;
        break;
    default:
        break;
    }
}

// ---- keys and wheel

void CView_Time::JumpToNextMark(BOOL forward)
{
    // Race length type 0 jumps between eighth-mile splits, 2 between 330 ft splits, 3 between 500
    // ft splits and 4 between 150 m splits; type 1 and every other value use quarter-mile splits.
    switch (theApp.GetRaceLengthType()) {
    case 0:
        m_pDoc->JumpSplitEighthMile(forward);
        break;
    case 2:
        m_pDoc->JumpSplit330Feet(forward);
        break;
    case 3:
        m_pDoc->JumpSplit500Feet(forward);
        break;
    case 4:
        m_pDoc->JumpSplit150Meters(forward);
        break;
    default:
        m_pDoc->JumpSplitQuarterMile(forward);
        break;
    }
}

BOOL CView_Time::PreTranslateMessage(MSG* msg)
{
    // Evaluated once, before the key is handled; the arrow keys depend on it.
    const bool hasRun = m_pDoc != nullptr && m_pDoc->GetShownRunCount() > 0;
    // The view tracks Shift itself from the key-down and key-up messages that pass through here,
    // so Tab can jump backwards while Shift is held.
    if (msg->message == WM_KEYUP && msg->wParam == VK_SHIFT)
        m_bShiftDown = 0;
    if (msg->message == WM_KEYDOWN && m_pDoc != nullptr) {
        switch (msg->wParam) {
        case VK_TAB:
            if (m_pDoc->GetShownRunCount() == 1)
                JumpToNextMark(m_bShiftDown ? FALSE : TRUE);
            break;
        case VK_SHIFT:
            m_bShiftDown = 1;
            break;
        case VK_PRIOR:
            // Home and End put the cursor at 0 and 1, so a page is a tenth of that span: from
            // 0.45, Page Down asks for 0.55.
            m_pDoc->SetCursorPosition(m_pProfile->Cursor - CURSOR_PAGE, TRUE);
            break;
        case VK_NEXT:
            m_pDoc->SetCursorPosition(m_pProfile->Cursor + CURSOR_PAGE, TRUE);
            break;
        case VK_END:
            m_pDoc->SetCursorPosition(1.0f, TRUE);
            break;
        case VK_HOME:
            m_pDoc->SetCursorPosition(0.0f, TRUE);
            break;
        case VK_LEFT:
            // The cursor steps need a shown run.
            if (hasRun)
                m_pDoc->MoveCursorBack(CURSOR_STEP_MS, TRUE);
            break;
        case VK_RIGHT:
            if (hasRun)
                m_pDoc->MoveCursorForward(CURSOR_STEP_MS, TRUE);
            break;
        case VK_UP:
            // Up widens the window and Down narrows it, the same steps the wheel takes.
            ZoomOut();
            break;
        case VK_DOWN:
            ZoomIn();
            break;
        default:
            break;
        }
    }
    // The keys are never consumed: the base class still sees every message.
    return CView::PreTranslateMessage(msg);
}

BOOL CView_Time::OnMouseWheel(UINT, short delta, CPoint)
{
    // A delta of zero or less, that is a turn towards the user, zooms out; any positive delta
    // zooms in.
    if (delta <= 0)
        ZoomOut();
    else
        ZoomIn();
    return static_cast<BOOL>(Default());
}

void CView_Time::OnPlotSettings()
{
    // Nothing is reloaded when the dialog is cancelled. After OK each graph reloads the profile's
    // plot settings, the list is refilled and the run history's cache is dropped.
    CDlg_PlotSettings dialog(m_pDoc, this, m_nView, m_pProfile, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    m_pTimeGraph->LoadSettings();
    m_pXYGraph->LoadSettings();
    m_pHistoGraph->LoadSettings();
    m_pMeasures->FillList();
    m_pRunHistory->ResetCache();
}
