// The analysis view: children, layout, refreshes, initial update, activation, timer and print
// preparation. Commands, notifications, hints and keys are in CView_TimeCommands.cpp.

#include "views/CView_Time.h"

#include "app/CVelloranApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "controls/COXTabClientWnd.h"
#include "controls/CXButton.h"
#include "controls/CXTabCtrl.h"
#include "platform/ui/controls/CButton.h"
#include "runfile/CDRKRun.h"
#include "runinfo/ui/CXListCtrlTimeSlip.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndMDIChild.h"
#include "views/CWndRunHistory.h"
#include "views/CWndTimeGraph.h"
#include "views/CWndWeather.h"
#include "views/CWndXYGraph.h"
#include "views/CXListCtrlMisure.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNCREATE(CView_Time, CView)

namespace {

// Height of the run tab strip at the top.
constexpr int TOP_STRIP = 21;
// Height of the navigator strip along the bottom of the graph area.
constexpr int BOTTOM_STRIP = 128;
// Width of each navigator button; the tie and cursor buttons share one column of this width.
constexpr int NAV_BUTTON = 30;
constexpr int REMOVE_WIDTH = 19;
constexpr int REMOVE_HEIGHT = 20;
constexpr int MAX_LIST_WIDTH = 400;
constexpr int LIST_MARGIN = 23;
constexpr int COLLAPSED_PANEL = 21;
// Expanded weather panel height; also its height when it is created.
constexpr int WEATHER_HEIGHT = 170;
constexpr int SELECTOR_STEP = 24;
constexpr int SELECTOR_DROP = 125;        // a run selector with its list open
constexpr int ET_ROW_HEIGHT = 18;
// One-shot timer that activates the view's frame shortly after the initial update.
constexpr UINT_PTR ACTIVATE_TIMER = 1;
constexpr UINT ACTIVATE_DELAY_MS = 600;

// Null when there is no app or when its main window is not an MDI frame.
CMDIFrameWnd* MainMDIFrame()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
}

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(MainMDIFrame()); }

COXTabClientWnd* TabWorkspace()
{
    CMainFrame* main = MainFrame();
    return main != nullptr ? main->GetTabClient() : nullptr;
}

} // namespace

CView_Time::CView_Time() = default;

CView_Time::~CView_Time() = default;

// Casts without a check, so the view must belong to a CVelloranDoc.
CVelloranDoc* CView_Time::GetDocument() const { return static_cast<CVelloranDoc*>(m_pDocument); }

// ---- creation

int CView_Time::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    m_font.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
    // The document and profile are read first because the frame's kind is checked against the
    // profile's NViews.
    m_pDoc = GetDocument();
    m_pProfile = m_pDoc->GetViewSetProfile();
    auto* frame = dynamic_cast<CWndMDIChild*>(GetParentFrame());
    if (frame == nullptr || frame->m_nKind < 0 || frame->m_nKind >= m_pProfile->NViews)
        return -1;
    // m_nView must be set before CreateChildren, which passes it to every child.
    m_nView = frame->m_nKind;
    frame->SetTitle(m_pProfile->ViewName[m_nView]);
    frame->SetWindowText(m_pProfile->ViewName[m_nView]);

    // Every child is needed by the layout and the refreshes: without one the view is not made.
    if (!CreateChildren())
        return -1;
    // Only the selectors and buttons get the 11-pixel font.
    for (CWnd* control : {static_cast<CWnd*>(&m_cmbRun1), static_cast<CWnd*>(&m_cmbRun2),
                          static_cast<CWnd*>(m_pBtnRemove.get()), static_cast<CWnd*>(m_pBtnForward.get()),
                          static_cast<CWnd*>(m_pBtnBack.get()), static_cast<CWnd*>(m_pBtnStart.get()),
                          static_cast<CWnd*>(m_pBtnTie.get()), static_cast<CWnd*>(m_pBtnCursor.get())})
        control->SetFont(&m_font, TRUE);
    // The tie button and the navigator both start from the profile's Tied value.
    m_pBtnTie->SetCheck(m_pProfile->Tied ? BST_CHECKED : BST_UNCHECKED);
    m_pRunHistory->m_bTied = m_pProfile->Tied;
    m_pTimeGraph->LoadSettings();
    m_pXYGraph->LoadSettings();
    m_pHistoGraph->LoadSettings();
    return 0;
}

// All child objects are constructed first; their windows are then created in order, and && stops
// at the first failure, so OnCreate returns -1 with later windows never created.
bool CView_Time::CreateChildren()
{
    const int v = m_nView;
    CVelloranDoc* doc = m_pDoc;
    m_pRunTabs = std::make_unique<CXTabCtrl>(1, 0);
    m_pBtnRemove = std::make_unique<CButton>();
    m_pTimeGraph = std::make_unique<CWndTimeGraph>(v, m_pProfile, doc);
    m_pXYGraph = std::make_unique<CWndXYGraph>(v, m_pProfile, doc);
    m_pHistoGraph = std::make_unique<CWndHistoGraph>(v, m_pProfile, doc);
    m_pWeather = std::make_unique<CWndWeather>(doc);
    m_pRunHistory = std::make_unique<CWndRunHistory>(v, m_pProfile, doc);
    m_pMeasures = std::make_unique<CXListCtrlMisure>(v, m_pProfile, doc, this);
    m_pTimeSlip = std::make_unique<CXListCtrlTimeSlip>(v, m_pProfile, doc);
    m_pBtnForward = std::make_unique<CXButton>();
    m_pBtnBack = std::make_unique<CXButton>();
    m_pBtnStart = std::make_unique<CXButton>();
    m_pBtnTie = std::make_unique<CButton>();
    m_pBtnCursor = std::make_unique<CButton>();

    // Most children start with an empty rectangle because RecalcLayout places them; the weather
    // panel and the time slip get their starting heights here.
    const CRect empty(0, 0, 0, 0);
    const DWORD shown = WS_CHILD | WS_VISIBLE;
    const DWORD selector = shown | WS_VSCROLL | CBS_DROPDOWNLIST;
    const DWORD pushLikeCheck = shown | BS_PUSHLIKE | BS_AUTOCHECKBOX;
    const int race = theApp.GetRaceLengthType();
    // Race 0 gives 230, race 1 gives 287 and any other gives 193, plus 18 for the ET row; race 1
    // with ET gives 305.
    const int timeSlipHeight = (race == 0 ? 230 : (race == 1 ? 287 : 193)) + (CanShowEt() ? ET_ROW_HEIGHT : 0);
    return m_pRunTabs->Create(0, empty, this, IDC_RUN_TABS) &&
           m_pBtnRemove->Create("X", shown, empty, this, IDC_REMOVE_VIEW) &&
           m_pTimeGraph->Create(nullptr, "", 0, empty, this, IDC_TIME_GRAPH) &&
           m_pXYGraph->Create(nullptr, "", 0, empty, this, IDC_XY_GRAPH) &&
           m_pHistoGraph->Create(nullptr, "", 0, empty, this, IDC_HISTO_GRAPH) &&
           m_pWeather->Create(nullptr, "", shown | WS_CAPTION, CRect(0, 0, 200, WEATHER_HEIGHT), this, IDC_WEATHER) &&
           m_pRunHistory->Create(nullptr, "", 0, empty, this, IDC_RUN_HISTORY) &&
           m_pMeasures->Create(0, CRect(0, 0, 200, 177), this, IDC_MEASURES) &&
           m_pTimeSlip->Create(shown | WS_CAPTION | LVS_REPORT, CRect(0, 0, 200, timeSlipHeight), this, IDC_TIME_SLIP) &&
           m_cmbRun1.Create(selector, empty, this, IDC_COMPARE_RUN_1) &&
           m_cmbRun2.Create(selector, empty, this, IDC_COMPARE_RUN_2) &&
           m_pBtnForward->Create(">>", shown, empty, this, IDC_FORWARD) &&
           m_pBtnBack->Create("<<", shown, empty, this, IDC_BACK) &&
           m_pBtnStart->Create("|<", shown, empty, this, IDC_GO_TO_START) &&
           m_pBtnTie->Create("tie", pushLikeCheck, empty, this, IDC_TIE) &&
           m_pBtnCursor->Create("cur", pushLikeCheck, empty, this, IDC_CURSOR_MODE);
}

// ---- layout

int CView_Time::TimeSlipHeight(int raceLengthType, bool etRow)
{
    // Expanded time-slip height: race 0 with ET gives 180 + 18 = 198.
    const int rows = raceLengthType == 0 ? 180 : (raceLengthType == 1 ? 228 : 142);
    return rows + (etRow ? ET_ROW_HEIGHT : 0);
}

int CView_Time::LeftColumnWidth(int totalWidth, int placement, bool colourChannel)
{
    // A list of 500 pixels is capped at 400 and gives 423; one of 300 gives 323.
    const int sum = totalWidth > MAX_LIST_WIDTH ? MAX_LIST_WIDTH : totalWidth;
    if (sum > 0)
        return sum + LIST_MARGIN;
    // With no list width, placement 1 gives 233, placement 2 gives 248 and any other placement
    // gives 218; the colour-channel setting takes off 15, so placement 2 gives 233.
    const int width = placement == 1 ? 233 : (placement == 2 ? 248 : 218);
    return colourChannel ? width - 15 : width;
}

void CView_Time::RecalcLayout()
{
    // OnSize can arrive before OnCreate has made the children and read the document; the layout
    // waits until the tab strip's window exists.
    if (m_pRunTabs == nullptr || m_pRunTabs->GetSafeHwnd() == nullptr || m_pDoc == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // A minimised or empty client area leaves the children where they are.
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    const int n = m_pDoc->GetShownRunCount();
    const int v = m_nView;
    const int W = LeftColumnWidth(m_pMeasures->GetTotalWidth(), m_pProfile->Placement[v], m_pProfile->b3D[v] != 0);
    // Moves without repainting; the whole view is invalidated once at the end.
    const auto place = [](CWnd* child, int l, int t, int r, int b) { child->MoveWindow(l, t, r - l, b - t, FALSE); };

    place(m_pRunTabs.get(), L, T - 1, R - REMOVE_WIDTH - 1, T + TOP_STRIP);
    place(m_pBtnRemove.get(), R - REMOVE_WIDTH, T - 1, R, T - 1 + REMOVE_HEIGHT);
    // All three graphs share one rectangle right of the left column; ShowGraph then picks the
    // profile's graph type.
    for (CWnd* graph : {static_cast<CWnd*>(m_pTimeGraph.get()), static_cast<CWnd*>(m_pXYGraph.get()),
                        static_cast<CWnd*>(m_pHistoGraph.get())})
        place(graph, L + W, T + TOP_STRIP, R, B - BOTTOM_STRIP);
    ShowGraph(m_pProfile->GraphType[v]);

    const int strip = B - BOTTOM_STRIP;
    // The navigator sits between the start and back buttons on its left and the forward and
    // tie/cursor buttons on its right.
    place(m_pRunHistory.get(), L + W + 2 * NAV_BUTTON, strip, R - 2 * NAV_BUTTON, B);
    place(m_pBtnStart.get(), L + W, strip, L + W + NAV_BUTTON, B);
    place(m_pBtnBack.get(), L + W + NAV_BUTTON, strip, L + W + 2 * NAV_BUTTON, B);
    place(m_pBtnForward.get(), R - 2 * NAV_BUTTON, strip, R - NAV_BUTTON, B);
    // With two shown runs, tie takes the upper half of the right column and cursor the lower half;
    // otherwise cursor takes the full height.
    place(m_pBtnTie.get(), R - NAV_BUTTON, strip, R, B - BOTTOM_STRIP / 2);
    if (n > 1)
        place(m_pBtnCursor.get(), R - NAV_BUTTON, B - BOTTOM_STRIP / 2, R, B);
    else
        place(m_pBtnCursor.get(), R - NAV_BUTTON, strip, R, B);

    if (n > 1) {
        // A selector's rectangle includes its open list; the second starts 24 pixels below the
        // first and the measures list starts below both.
        place(&m_cmbRun1, L, T + TOP_STRIP, L + W, T + TOP_STRIP + SELECTOR_DROP);
        place(&m_cmbRun2, L, T + TOP_STRIP + SELECTOR_STEP, L + W, T + TOP_STRIP + SELECTOR_STEP + SELECTOR_DROP);
        place(m_pMeasures.get(), L, T + TOP_STRIP + 2 * SELECTOR_STEP, L + W, B);
    } else {
        // A collapsed panel keeps a 21-pixel strip.
        const int h1 = m_pWeather->IsCollapsed() ? COLLAPSED_PANEL : WEATHER_HEIGHT;
        const int h2 = m_pTimeSlip->IsCollapsed() ? COLLAPSED_PANEL : TimeSlipHeight(theApp.GetRaceLengthType(), CanShowEt());
        // Weather sits at the bottom, the time slip above it, and the measures list fills the
        // rest: with B = 800, race 0, no ET and both panels expanded, weather spans 630 to 800,
        // the time slip 450 to 630 and the list T + 21 to 450.
        place(m_pWeather.get(), L, B - h1, L + W, B);
        place(m_pTimeSlip.get(), L, B - h1 - h2, L + W, B - h1);
        place(m_pMeasures.get(), L, T + TOP_STRIP, L + W, B - h1 - h2);
    }
    Invalidate(TRUE);
}

void CView_Time::ShowGraph(int graphType)
{
    // All three are hidden first, so a type other than 0, 1 or 2 leaves no graph shown.
    m_pTimeGraph->ShowWindow(SW_HIDE);
    m_pXYGraph->ShowWindow(SW_HIDE);
    m_pHistoGraph->ShowWindow(SW_HIDE);
    if (graphType == 0)
        m_pTimeGraph->ShowWindow(SW_SHOW);
    else if (graphType == 1)
        m_pXYGraph->ShowWindow(SW_SHOW);
    else if (graphType == 2)
        m_pHistoGraph->ShowWindow(SW_SHOW);
}

bool CView_Time::CanShowEt() const
{
    // GetShownRun(0) is reached only when exactly one run is shown.
    return m_pDoc->GetShownRunCount() == 1 && m_pDoc->GetShownRun(0)->HasEtPrediction() && m_pProfile->ShowET[m_nView];
}

// ---- refreshes

void CView_Time::ResetGraphCaches()
{
    m_pTimeGraph->ResetCache();
    m_pXYGraph->ResetCache();
    m_pHistoGraph->ResetCache();
}

void CView_Time::RefreshForShownRuns()
{
    // Only the XY and histogram graphs are hidden; RecalcLayout's ShowGraph then restores the
    // profile's graph type.
    m_pXYGraph->ShowWindow(SW_HIDE);
    m_pHistoGraph->ShowWindow(SW_HIDE);
    const bool compare = m_pDoc->GetShownRunCount() > 1;
    const int showSelectors = compare ? SW_SHOW : SW_HIDE;
    const int showPanels = compare ? SW_HIDE : SW_SHOW;
    m_cmbRun1.ShowWindow(showSelectors);
    m_cmbRun2.ShowWindow(showSelectors);
    m_pBtnTie->ShowWindow(showSelectors);
    m_pWeather->ShowWindow(showPanels);
    m_pTimeSlip->ShowWindow(showPanels);
    // The time slip is filled only when it is shown, that is with at most one shown run.
    if (!compare)
        m_pTimeSlip->FillTimeSlip();
    m_pMeasures->FillList();
    ResetGraphCaches();
    m_pWeather->Invalidate(TRUE);
    m_pRunHistory->ResetCache();
    // Layout comes last because which panels are placed depends on the shown-run count.
    RecalcLayout();
}

void CView_Time::RefreshMeasures(bool navigator)
{
    // The list is rebuilt before the caches are reset, and the values are filled last.
    m_pMeasures->FillList();
    ResetGraphCaches();
    if (navigator)
        m_pRunHistory->ResetCache();
    m_pMeasures->UpdateValues();
}

void CView_Time::SetPlacement(int view, int placement)
{
    // Written before the list is rebuilt and the layout recalculated, because LeftColumnWidth
    // reads Placement for the view's slot.
    m_pProfile->Placement[view] = placement;
    m_pMeasures->FillList();
    RecalcLayout();
    ResetGraphCaches();
    m_pRunHistory->ResetCache();
    m_pMeasures->UpdateValues();
}

void CView_Time::ShowTimeGraph()
{
    ShowGraph(0);
    // Storing the type keeps later RecalcLayout calls showing the same graph.
    m_pProfile->GraphType[m_nView] = 0;
}

void CView_Time::ShowXYGraph()
{
    ShowGraph(1);
    m_pProfile->GraphType[m_nView] = 1;
}

void CView_Time::ShowHistoGraph()
{
    ShowGraph(2);
    m_pProfile->GraphType[m_nView] = 2;
}

void CView_Time::ReloadCurrentGraph()
{
    // Only the graph of the current type reloads its settings.
    switch (m_pProfile->GraphType[m_nView]) {
    case 0:
        m_pTimeGraph->LoadSettings();
        break;
    case 1:
        m_pXYGraph->LoadSettings();
        break;
    case 2:
        m_pHistoGraph->LoadSettings();
        break;
    default:
        break;
    }
    m_pRunHistory->ResetCache();
}

void CView_Time::RefreshCurrentGraph()
{
    ReloadCurrentGraph();
    m_pMeasures->FillList();
    m_pRunHistory->ResetCache();
    // Relaid out because the rebuilt list can change the left column's width.
    RecalcLayout();
}

void CView_Time::SetMeasureColour(int view, int run, const CString& name, COLORREF colour)
{
    // The shown-run count is passed to the profile with the run index.
    m_pProfile->SetChannelColour(view, run, m_pDoc->GetShownRunCount(), name, colour);
    RefreshMeasures(true);
}

void CView_Time::SetMeasureShown(int view, const CString& name, BOOL shown)
{
    m_pProfile->SetMeasureShown(view, name, shown != 0);
    RefreshMeasures(true);
}

void CView_Time::SetMeasureAxOvlpd(int view, const CString& name, BOOL on)
{
    m_pProfile->SetMeasureAxOvlpd(view, name, on != 0);
    // Axis flags and groups keep the navigator's cache.
    RefreshMeasures(false);
}

void CView_Time::SetMeasureAxMixed(int view, const CString& name, BOOL on)
{
    m_pProfile->SetMeasureAxMixed(view, name, on != 0);
    RefreshMeasures(false);
}

void CView_Time::StepMeasureGroup(int view, const CString& name, BOOL back)
{
    m_pProfile->StepMeasureGroup(view, name, back != 0);
    RefreshMeasures(false);
}

void CView_Time::SetViewName(const CString& name)
{
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->SetTitle(name);
        frame->SetWindowText(name);
    }
    // The profile's name is updated even when the view has no parent frame.
    m_pProfile->ViewName[m_nView] = name;
}

// ---- run tabs and selectors, initial update, timer, activation

void CView_Time::FillRunTabsAndSelectors()
{
    // With no open run the view is only handed to AddView; the tabs and selectors stay empty.
    if (m_pDoc->GetOpenRunCount() == 0) {
        m_pDoc->AddView(this);
        return;
    }
    m_pDoc->FillRunTabs(m_pRunTabs.get(), -1);
    m_nFirstRunTab = 0;
    // With two or more run tabs a "Run compare" tab goes first, and m_nFirstRunTab holds the index
    // of the first run tab.
    if (m_pRunTabs->GetItemCount() >= 2) {
        m_pRunTabs->InsertTab(0, "Run compare", FALSE);
        m_nFirstRunTab = 1;
    }
    m_pDoc->FillRunCombo(&m_cmbRun1);
    m_pDoc->FillRunCombo(&m_cmbRun2);
    // The selectors start on the first and second runs.
    m_cmbRun1.SetCurSel(0);
    m_cmbRun2.SetCurSel(1);
    RefreshForShownRuns();
}

void CView_Time::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    FillRunTabsAndSelectors();
    // Frame activation is deferred by 600 ms rather than done here.
    SetTimer(ACTIVATE_TIMER, ACTIVATE_DELAY_MS, nullptr);
}

void CView_Time::OnTimer(UINT_PTR id)
{
    if (id == ACTIVATE_TIMER) {
        // Killed first, so the timer fires only once.
        KillTimer(ACTIVATE_TIMER);
        CMDIFrameWnd* main = MainMDIFrame();
        // Asks the MDI client to activate this view's frame.
        if (main != nullptr && main->m_hWndMDIClient != nullptr && GetParentFrame() != nullptr)
            ::SendMessage(main->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParentFrame()->m_hWnd), 0);
    }
    // Every timer id, this one included, goes on to default handling.
    Default();
}

void CView_Time::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    // The time plot bar is shown on every call, whether the view is being activated or
    // deactivated.
    if (CMainFrame* main = MainFrame())
        main->ShowTimePlotBar();
    CFrameWnd* frame = GetParentFrame();
    if (activate && frame != nullptr) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        frame->GetWindowPlacement(&placement);
        // On activation the frame's placement is rewritten so it shows maximised.
        placement.showCmd = SW_SHOWMAXIMIZED;
        frame->SetWindowPlacement(&placement);
    }
    CView::OnActivateView(activate, activateView, deactiveView);
}

BOOL CView_Time::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    return 0;
}

void CView_Time::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    RecalcLayout();
}

// ---- printing

BOOL CView_Time::OnPreparePrinting(CPrintInfo* info)
{
    // The analysis prints as a single page.
    info->SetMaxPage(1);
    return DoPreparePrinting(info);
}

void CView_Time::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    CView::OnPrepareDC(dc, info);
    // The page printer lays out in MM_HIMETRIC, where y grows upwards.
    dc->SetMapMode(MM_HIMETRIC);
}

void CView_Time::OnFilePrintPreview()
{
    // Tab changes are locked and the document's preview count is raised for the preview's
    // duration; OnEndPrintPreview undoes both.
    if (COXTabClientWnd* tabs = TabWorkspace())
        tabs->LockTabChange();
    ++m_pDoc->m_nPrintPreviewCount;
    CView::OnFilePrintPreview();
}

void CView_Time::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview)
{
    CView::OnEndPrintPreview(dc, info, point, preview);
    --m_pDoc->m_nPrintPreviewCount;
    if (COXTabClientWnd* tabs = TabWorkspace())
        tabs->UnlockTabChange();
}
