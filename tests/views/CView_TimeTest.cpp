// The analysis view in a real main frame, headless: its children and tabs, the layout to the
// pixel, commands with their enabling rules, hints, keys, the wheel, the navigator buttons, the
// activation timer and removal through its "X".

#include "tests/views/AnalysisViewFixture.h"

#include "app/ProgramGlobals.h"
#include "controls/CXTabCtrl.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/DialogDriver.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKRun.h"
#include "runinfo/ui/CXListCtrlTimeSlip.h"
#include "views/CInTimeView.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"
#include "views/CWndRunHistory.h"
#include "views/CWndTimeGraph.h"
#include "views/CWndWeather.h"
#include "views/CXListCtrlMisure.h"
#include "views/ViewSetProfile.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using namespace trov::test;

// Fixture helpers that find the view's children by control ID, read their captions and visibility,
// and hold Ctrl for the commands that read it.
class AnalysisView : public AnalysisViewTest
{
protected:
    // Reads a tab's caption through a TCITEM that asks only for TCIF_TEXT, into a zeroed 128-char
    // buffer. cchTextMax is the buffer size, so a longer caption comes back cut at the buffer's
    // end.
    CString TabText(int index) const
    {
        char text[128] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        View()->GetRunTabs()->GetItem(index, &item);
        return text;
    }
    // The key state is only queued, so the pump is needed before the next command can see Ctrl up
    // or down.
    void HoldCtrl(bool down)
    {
        platform::ui::QueueKey(VK_CONTROL, down);
        m_session.Pump();
    }
    // Gives null when the view has no child with that ID, and Visible and Text dereference it, so
    // they suit only IDs the view creates.
    CWnd* Child(UINT id) const { return View()->GetDlgItem(static_cast<int>(id)); }
    // Checks the child's own WS_VISIBLE bit, so a child counts as visible even while its parent
    // frame is hidden.
    bool Visible(UINT id) const { return (Child(id)->GetStyle() & WS_VISIBLE) != 0; }
    CString Text(UINT id) const
    {
        CString text;
        Child(id)->GetWindowText(text);
        return text;
    }
};

// The view in its MDI child frame after the fixture's three runs load: frame style and title, the
// six buttons and their captions, the other child controls, and the initial tabs and compare
// selectors.
TEST_F(AnalysisView, IsCreatedWithItsChildrenInItsFrame)
{
    LoadRuns();
    CView_Time* view = View();
    ASSERT_NE(view, nullptr);
    // No caption, border or system menu of its own.
    EXPECT_EQ(Frame()->GetStyle() & (WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_BORDER), static_cast<DWORD>(WS_CHILD));
    // The frame's caption comes from the profile's name for view slot 0.
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, Profiles().ViewName[0]);

    struct Expected
    {
        UINT id;
        const char* text;
    };
    // ASSERT stops the case before Text would dereference a missing child.
    for (const Expected& e : {Expected{CView_Time::IDC_REMOVE_VIEW, "X"}, {CView_Time::IDC_FORWARD, ">>"},
                              {CView_Time::IDC_BACK, "<<"}, {CView_Time::IDC_GO_TO_START, "|<"},
                              {CView_Time::IDC_TIE, "tie"}, {CView_Time::IDC_CURSOR_MODE, "cur"}}) {
        ASSERT_NE(Child(e.id), nullptr) << e.id;
        EXPECT_EQ(Text(e.id), e.text);
    }
    for (UINT id : {CView_Time::IDC_RUN_TABS, CView_Time::IDC_TIME_GRAPH, CView_Time::IDC_XY_GRAPH,
                    CView_Time::IDC_HISTO_GRAPH, CView_Time::IDC_WEATHER, CView_Time::IDC_RUN_HISTORY,
                    CView_Time::IDC_MEASURES, CView_Time::IDC_TIME_SLIP, CView_Time::IDC_COMPARE_RUN_1,
                    CView_Time::IDC_COMPARE_RUN_2})
        EXPECT_NE(Child(id), nullptr) << id;
    // "tie" is a push-like button, so it keeps a checked state while looking like a push button;
    // HintsResetOnlyTheirCaches reads that state.
    EXPECT_TRUE(Child(CView_Time::IDC_TIE)->GetStyle() & BS_PUSHLIKE);

    // Three open runs: "Run compare" first, then one tab per run.
    EXPECT_EQ(view->GetFirstRunTab(), 1);
    // ASSERT so that TabText never reads a tab that does not exist.
    ASSERT_EQ(view->GetRunTabs()->GetItemCount(), 4);
    EXPECT_EQ(TabText(0), "Run compare");
    // The two compare selectors start on the first and the second open run, indexes 0 and 1.
    EXPECT_EQ(View()->GetCompareRun1()->GetCurSel(), 0);
    EXPECT_EQ(View()->GetCompareRun2()->GetCurSel(), 1);
}

TEST_F(AnalysisView, OneOpenRunHasNoCompareTab)
{
    // A file with a single run, id 7, 9000 ms long, starting at 300 ms.
    const CString path = WriteRunFile("One.drk", TestRunFile({{.id = 7, .duration = 9000, .start = 300}}));
    m_doc->LoadDrkFile(path, -1, FALSE, TRUE);
    m_session.Pump();
    ASSERT_NE(View(), nullptr);
    // With one open run there is no "Run compare" tab, so run tabs start at index 0 and there is
    // one tab.
    EXPECT_EQ(View()->GetFirstRunTab(), 0);
    EXPECT_EQ(View()->GetRunTabs()->GetItemCount(), 1);
}

TEST_F(AnalysisView, LeftColumnAndTimeSlipSizes)
{
    // Pure size functions checked against fixed pixel counts. The arguments match the call in
    // LayoutPlacesEveryChild: the measure list's total width, the profile's Placement and whether
    // the colour channel (b3D) is on.
    EXPECT_EQ(CView_Time::LeftColumnWidth(500, 0, false), 423);
    EXPECT_EQ(CView_Time::LeftColumnWidth(120, 0, false), 143);
    EXPECT_EQ(CView_Time::LeftColumnWidth(0, 2, true), 233);
    EXPECT_EQ(CView_Time::LeftColumnWidth(0, 1, false), 233);
    EXPECT_EQ(CView_Time::LeftColumnWidth(0, 7, false), 218);
    // TimeSlipHeight takes the race length type and whether an ET row is present: race 1 with ET
    // gives 246, race 0 without 180, race 4 without 142.
    EXPECT_EQ(CView_Time::TimeSlipHeight(1, true), 246);
    EXPECT_EQ(CView_Time::TimeSlipHeight(0, false), 180);
    EXPECT_EQ(CView_Time::TimeSlipHeight(4, false), 142);
}

// For every race length 0..4, with and without an ET prediction, the time slip must be exactly
// TimeSlipHeight high and show all its rows in one page, so it never needs to scroll.
TEST_F(AnalysisView, TimeSlipShowsEveryRowAtItsHeight)
{
    LoadRuns();
    CXListCtrlTimeSlip* slip = View()->GetTimeSlip();
    for (int race = 0; race <= 4; ++race) {
        for (bool et : {false, true}) {
            // Written and then read back before each reshow, so the view rebuilds the slip for
            // this race length.
            theApp.WriteRaceLengthType(race);
            theApp.ReadRaceLengthType();
            Run(1)->GetRecord()->etPredictionPresent = et ? 1 : 0;
            // ShowET stays on, so only etPredictionPresent decides whether an ET row is added.
            Profiles().ShowET[0] = 1;
            // Showing run 1 again with TRUE rebuilds the slip and the layout for the settings just
            // changed.
            m_doc->ShowOneRun(Run(1), TRUE);
            ASSERT_GT(slip->GetItemCount(), 0);
            EXPECT_EQ(ChildRect(slip).Height(), CView_Time::TimeSlipHeight(race, et)) << race;
            EXPECT_GE(slip->GetCountPerPage(), slip->GetItemCount()) << "race " << race << (et ? " with ET" : "");
        }
    }
}

TEST_F(AnalysisView, LayoutPlacesEveryChild)
{
    LoadRuns();
    CView_Time* view = View();
    theApp.WriteRaceLengthType(0);
    theApp.ReadRaceLengthType();
    m_doc->ShowOneRun(Run(1), TRUE);
    CRect c;
    view->GetClientRect(&c);
    // W is the left column width the view must use for this list width, placement and colour
    // channel setting; each left-column child is measured against it.
    const int W = CView_Time::LeftColumnWidth(view->GetMeasures()->GetTotalWidth(), Profiles().Placement[0],
                                              Profiles().b3D[0] != 0);
    const int R = c.right, B = c.bottom;
    // The tabs run from y -1 to 21 and stop 20 px short of the right edge; the 19-px-wide "X"
    // fills that gap at R - 19..R.
    EXPECT_EQ(ChildRect(view->GetRunTabs()), CRect(0, -1, R - 20, 21));
    EXPECT_EQ(ChildRect(Child(CView_Time::IDC_REMOVE_VIEW)), CRect(R - 19, -1, R, 19));
    // The graph spans from the left column to the right edge, and from under the tabs (21) down to
    // the 128-px navigator strip.
    EXPECT_EQ(ChildRect(view->GetTimeGraph()), CRect(W, 21, R, B - 128));
    // Navigator strip, 128 high: "|<" and "<<" take 30 px each at W..W+60, ">>" and "cur" take
    // R-60..R, and the run history fills the space between them.
    EXPECT_EQ(ChildRect(view->GetRunHistory()), CRect(W + 60, B - 128, R - 60, B));
    EXPECT_EQ(ChildRect(Child(CView_Time::IDC_GO_TO_START)), CRect(W, B - 128, W + 30, B));
    EXPECT_EQ(ChildRect(Child(CView_Time::IDC_BACK)), CRect(W + 30, B - 128, W + 60, B));
    EXPECT_EQ(ChildRect(Child(CView_Time::IDC_FORWARD)), CRect(R - 60, B - 128, R - 30, B));
    EXPECT_EQ(ChildRect(Child(CView_Time::IDC_CURSOR_MODE)), CRect(R - 30, B - 128, R, B));
    // The left column stacks up from the bottom: weather 170 high, then the time slip at 180
    // (TimeSlipHeight(0, false), as race 0 has no ET row here), and the measures get the rest from
    // 21 to B - 350.
    EXPECT_EQ(ChildRect(view->GetWeather()), CRect(0, B - 170, W, B));
    EXPECT_EQ(ChildRect(view->GetTimeSlip()), CRect(0, B - 170 - 180, W, B - 170));
    EXPECT_EQ(ChildRect(view->GetMeasures()), CRect(0, 21, W, B - 350));
    // With one shown run, "tie" and the compare selectors stay hidden.
    EXPECT_FALSE(Visible(CView_Time::IDC_TIE));
    EXPECT_FALSE(Visible(CView_Time::IDC_COMPARE_RUN_1));
    EXPECT_TRUE(Visible(CView_Time::IDC_TIME_GRAPH));

    // Collapsing the weather panel leaves its caption strip; the time slip moves down 149.
    CRect caption = view->GetWeather()->GetCaptionStrip()->GetCollapseButtonRect();
    // The collapse button must have a real rect, or its centre would give a click at a meaningless
    // point.
    ASSERT_FALSE(caption.IsRectEmpty());
    // A non-client left click with HTCAPTION, sent at the collapse button's centre, as the frame
    // would route a click on the caption strip.
    view->GetWeather()->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(caption.CenterPoint().x, caption.CenterPoint().y));
    // Weather shrinks to its 21-px caption strip; the slip moves down 170 - 21 = 149 and keeps its
    // 180 height.
    EXPECT_EQ(ChildRect(view->GetWeather()), CRect(0, B - 21, W, B));
    EXPECT_EQ(ChildRect(view->GetTimeSlip()), CRect(0, B - 21 - 180, W, B - 21));

    // Two shown runs: selectors, "tie" and a half-height "cur".
    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    // With two runs "tie" takes the upper half of the 128-px slot that "cur" had alone, 64 px
    // each.
    EXPECT_EQ(ChildRect(Child(CView_Time::IDC_TIE)), CRect(R - 30, B - 128, R, B - 64));
    EXPECT_EQ(ChildRect(Child(CView_Time::IDC_CURSOR_MODE)), CRect(R - 30, B - 64, R, B));
    // Weather and time slip are hidden with two runs, so the measures reach the bottom; they start
    // at 69, 48 px below the tabs.
    EXPECT_EQ(ChildRect(view->GetMeasures()), CRect(0, 69, W, B));
    EXPECT_TRUE(Visible(CView_Time::IDC_TIE));
    EXPECT_TRUE(Visible(CView_Time::IDC_COMPARE_RUN_2));
    EXPECT_FALSE(Visible(CView_Time::IDC_WEATHER));
    EXPECT_FALSE(Visible(CView_Time::IDC_TIME_SLIP));

    // A graph type outside 0..2 shows no graph.
    Profiles().GraphType[0] = 7;
    // Changing the profile field does not notify the view, so the layout is redone explicitly.
    view->RecalcLayout();
    for (UINT id : {CView_Time::IDC_TIME_GRAPH, CView_Time::IDC_XY_GRAPH, CView_Time::IDC_HISTO_GRAPH})
        EXPECT_FALSE(Visible(id)) << id;
}

// Time window menu commands, the zoom commands, Up and Down, and the wheel all step through one
// ladder of standard windows and never leave it.
TEST_F(AnalysisView, TimeWindowCommandsAndZoom)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(3), TRUE);
    ::SetFocus(View()->m_hWnd);
    // The profile's default 12000 is no standard window: nothing zooms, nothing is checked.
    Profiles().TimeWindow = 12000;
    // Walks every ID from the 10 s item to the 20 s item, so it relies on those command IDs being
    // contiguous.
    for (UINT id = ID_TIME_WINDOW_10S; id <= ID_TIME_WINDOW_20S; ++id)
        EXPECT_EQ(Update(id).checked, 0) << id;
    // From 12000, which is not a standard window, none of the zoom paths changes the window
    // (checked just below).
    Command(ID_ZOOM_IN);
    Command(ID_ZOOM_OUT);
    m_session.Key(VK_UP);
    m_session.Key(VK_DOWN);
    m_session.Wheel(View()->m_hWnd, CPoint(300, 100), 1);
    EXPECT_EQ(Profiles().TimeWindow, 12000u);

    // At 2 s, the smallest window: zoom in is disabled, and Down, which zooms in, leaves the
    // window at 2000.
    Command(ID_TIME_WINDOW_2S);
    EXPECT_EQ(Profiles().TimeWindow, 2000u);
    EXPECT_EQ(Update(ID_TIME_WINDOW_2S).checked, 1);
    EXPECT_FALSE(Update(ID_ZOOM_IN).enabled);
    EXPECT_TRUE(Update(ID_ZOOM_OUT).enabled);
    m_session.Key(VK_DOWN);
    EXPECT_EQ(Profiles().TimeWindow, 2000u);

    struct Step
    {
        std::function<void()> act;
        uint32_t expected;
    };
    // The chain shows the ladder 2, 4, 6, 8, 10, 14, 20 s: zoom out, Up and a negative wheel step
    // widen the window by one rung; zoom in and a positive wheel step narrow it. A second zoom out
    // at 20 s stays at 20, and 12 s is skipped (20 → 14 → 10).
    const Step steps[] = {
        {[&] { Command(ID_ZOOM_OUT); }, 4000},
        {[&] { m_session.Key(VK_UP); }, 6000},
        {[&] { m_session.Wheel(View()->m_hWnd, CPoint(300, 100), -1); }, 8000},
        {[&] { Command(ID_TIME_WINDOW_14S); }, 14000},
        {[&] { Command(ID_ZOOM_OUT); }, 20000},
        {[&] { Command(ID_ZOOM_OUT); }, 20000},
        {[&] { m_session.Wheel(View()->m_hWnd, CPoint(300, 100), 1); }, 14000},
        {[&] { Command(ID_ZOOM_IN); }, 10000},
    };
    // Each step starts from the window the previous one left, so the order of the table matters.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Profiles().TimeWindow, step.expected);
    }
}

// ID_CHANGE_GRAPH_TYPE steps Placement 0 → 1 → 2 → 0, and with Ctrl held it steps backwards 0 → 2
// → 1 → 0; an out-of-range 5 becomes 1 either way.
TEST_F(AnalysisView, LayoutAndGraphTypeCycles)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(1), TRUE);
    struct Case
    {
        int from;
        bool ctrl;
        int placement;
    };
    for (const Case& c : {Case{0, false, 1}, {1, false, 2}, {2, false, 0}, {5, false, 1}, {0, true, 2}, {1, true, 0},
                          {2, true, 1}, {5, true, 1}}) {
        Profiles().Placement[0] = c.from;
        HoldCtrl(c.ctrl);
        Command(ID_CHANGE_GRAPH_TYPE);
        EXPECT_EQ(Profiles().Placement[0], c.placement) << c.from << " ctrl " << c.ctrl;
    }
    // Releases Ctrl so the plot type commands below are not read as reversed.
    HoldCtrl(false);

    // ID_CHANGE_PLOT_TYPE steps GraphType 0 → 1 → 2 → 0 (time, XY, histogram), and exactly the
    // matching plot menu item is checked each time.
    Profiles().GraphType[0] = 0;
    const int cycle[] = {1, 2, 0};
    for (int expected : cycle) {
        Command(ID_CHANGE_PLOT_TYPE);
        EXPECT_EQ(Profiles().GraphType[0], expected);
        EXPECT_EQ(Update(ID_PLOT_TIME).checked, expected == 0 ? 1 : 0);
        EXPECT_EQ(Update(ID_PLOT_XY).checked, expected == 1 ? 1 : 0);
        EXPECT_EQ(Update(ID_PLOT_HISTO).checked, expected == 2 ? 1 : 0);
    }
    // Mixed sets Placement 2 and unchecks tiled.
    Command(ID_GRAPHS_MIXED);
    EXPECT_EQ(Profiles().Placement[0], 2);
    EXPECT_EQ(Update(ID_GRAPHS_MIXED).checked, 1);
    EXPECT_EQ(Update(ID_GRAPHS_TILED).checked, 0);
}

// Which commands are enabled depends on how many runs are shown and on the vehicle type.
TEST_F(AnalysisView, EnablingRulesFollowShownRunsAndVehicle)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(1), TRUE);
    Run(1)->GetRecord()->etPredictionPresent = 1;
    Run(1)->GetRecord()->predictedEt = 6400;
    theApp.WriteVehicleType(0);
    theApp.ReadVehicleType();
    theApp.WriteRaceLengthType(1);
    theApp.ReadRaceLengthType();
    // One shown run: Unload is enabled and per-run colour is not.
    EXPECT_TRUE(Update(ID_DATA_UNLOAD).enabled);
    EXPECT_FALSE(Update(ID_PER_RUN_COLOR).enabled);
    EXPECT_TRUE(Update(ID_GEARING_UTILITY).enabled);
    // The expectation comes from the run's own HasEtPrediction rather than being assumed from the
    // two record fields set above.
    const bool etPossible = Run(1)->HasEtPrediction();
    EXPECT_EQ(Update(ID_SHOW_ET_PREDICTION).enabled, etPossible);
    // Vehicle type 3 disables the ET prediction item, unchecking it, and the gearing utility.
    theApp.WriteVehicleType(3);
    theApp.ReadVehicleType();
    EXPECT_FALSE(Update(ID_SHOW_ET_PREDICTION).enabled);
    EXPECT_EQ(Update(ID_SHOW_ET_PREDICTION).checked, 0);
    EXPECT_FALSE(Update(ID_GEARING_UTILITY).enabled);
    // Removing the view is refused while it is the only view slot in use.
    EXPECT_FALSE(Update(ID_REMOVE_ANALYSIS_VIEW).enabled);  // one view slot in use

    // Two shown runs reverse both rules: Unload is disabled and per-run colour is enabled.
    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    EXPECT_FALSE(Update(ID_DATA_UNLOAD).enabled);
    EXPECT_TRUE(Update(ID_PER_RUN_COLOR).enabled);
    // With two shown runs neither Unload nor a tab's close zone unloads anything.
    const int open = m_doc->GetOpenRunCount();
    Command(ID_DATA_UNLOAD);
    // Asks the tab control's close zone to close tab 1; with two runs shown this must not unload a
    // run either.
    View()->SendMessage(WM_XTABCTRL_CLOSETAB, 1);
    EXPECT_EQ(m_doc->GetOpenRunCount(), open);
}

// The colour channel command toggles b3D and drops the navigator's cached drawing; the ET command
// toggles ShowET.
TEST_F(AnalysisView, ColourChannelAndEtToggles)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(1), TRUE);
    // Pumps so the navigator builds its cache before the toggle is checked against it.
    m_session.Pump();
    ASSERT_TRUE(View()->GetRunHistory()->HasCache());
    Profiles().b3D[0] = 0;
    Command(ID_COLOR_CHANNEL);
    EXPECT_EQ(Profiles().b3D[0], 1);
    EXPECT_EQ(Update(ID_COLOR_CHANNEL).checked, 1);
    // The cache is dropped, so the navigator redraws with the new colouring.
    EXPECT_FALSE(View()->GetRunHistory()->HasCache());
    Command(ID_COLOR_CHANNEL);
    EXPECT_EQ(Profiles().b3D[0], 0);

    Profiles().ShowET[0] = 0;
    Command(ID_SHOW_ET_PREDICTION);
    EXPECT_EQ(Profiles().ShowET[0], 1);
}

// Each hint sent to all views drops the navigator's cache only when it affects what the navigator
// draws.
TEST_F(AnalysisView, HintsResetOnlyTheirCaches)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(1), TRUE);
    CWndRunHistory* navigator = View()->GetRunHistory();
    struct Case
    {
        LPARAM hint;
        bool navigatorCacheKept;
    };
    // Cursor, time window and general info hints keep the cache; channel and shown-run hints drop
    // it.
    for (const Case& c : {Case{HINT_CURSOR, true}, {HINT_TIME_WINDOW, true}, {HINT_GENERAL_INFO, true},
                          {HINT_CHANNELS, false}, {HINT_SHOWN_RUNS, false}}) {
        // Pumping first rebuilds a cache dropped by the previous case, so each case starts with
        // one.
        m_session.Pump();
        ASSERT_TRUE(navigator->HasCache());
        m_doc->UpdateAllViews(nullptr, c.hint);
        EXPECT_EQ(navigator->HasCache(), c.navigatorCacheKept) << c.hint;
    }
    // Hints 11 to 14 set the other views' controls.
    m_doc->UpdateAllViews(nullptr, HINT_RUN_TAB, HintValue(2));
    // HintValue(2) carries index 2, which the view applies to its run tabs.
    EXPECT_EQ(View()->GetRunTabs()->GetCurSel(), 2);
    m_doc->UpdateAllViews(nullptr, HINT_COMPARE_RUN_2, HintValue(2));
    EXPECT_EQ(View()->GetCompareRun2()->GetCurSel(), 2);
    // Tied is set in the profile first; the hint copies it to the navigator and to the "tie"
    // button's check.
    Profiles().Tied = 0;
    m_doc->UpdateAllViews(nullptr, HINT_TIED);
    EXPECT_EQ(navigator->m_bTied, 0);
    EXPECT_EQ(static_cast<CButton*>(Child(CView_Time::IDC_TIE))->GetCheck(), BST_UNCHECKED);
    Profiles().Tied = 1;
    m_doc->UpdateAllViews(nullptr, HINT_TIED);
    EXPECT_EQ(navigator->m_bTied, 1);
}

// Keys with focus on the view move the shared cursor fraction.
TEST_F(AnalysisView, KeysMoveTheCursorAndPassOn)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(3), TRUE);
    ::SetFocus(View()->m_hWnd);
    struct Case
    {
        UINT key;
        float expected;
    };
    // From 0.5: PageUp moves back 0.1 to 0.4, PageDown returns to 0.5, End goes to 1 and Home to
    // 0.
    m_doc->SetCursorPosition(0.5f, FALSE);
    for (const Case& c : {Case{VK_PRIOR, 0.4f}, {VK_NEXT, 0.5f}, {VK_END, 1.0f}, {VK_HOME, 0.0f}}) {
        m_session.Key(c.key);
        EXPECT_NEAR(Profiles().Cursor, c.expected, 1e-5) << c.key;
    }
    // Left and Right move 10 ms: a fraction of the window.
    m_doc->SetCursorPosition(0.5f, FALSE);
    // Only the direction is checked, since 10 ms as a fraction depends on the window; Left must
    // undo Right within 1e-4.
    m_session.Key(VK_RIGHT);
    EXPECT_GT(Profiles().Cursor, 0.5f);
    m_session.Key(VK_LEFT);
    EXPECT_NEAR(Profiles().Cursor, 0.5f, 1e-4);
}

// The navigator buttons move every shown run's window start, each run from its own start.
TEST_F(AnalysisView, NavigatorButtonsMoveTheWindows)
{
    LoadRuns();
    Profiles().TimeWindow = 2000;
    m_doc->ShowTwoRuns(Run(1), Run(2), TRUE);
    m_doc->SetTimeWindow(2000, TRUE);
    // "|<": each run's window half a second before its start, 0 when the start is not above that.
    m_session.Click(Child(CView_Time::IDC_GO_TO_START)->m_hWnd, CPoint(10, 10));
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 0u);
    EXPECT_EQ(m_doc->GetRunWindowStart(1), 2100u);
    // ">>" moves both windows 1000 ms later: 0 → 1000 and 2100 → 3100.
    m_session.Click(Child(CView_Time::IDC_FORWARD)->m_hWnd, CPoint(10, 10));
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 1000u);
    EXPECT_EQ(m_doc->GetRunWindowStart(1), 3100u);
    m_session.Click(Child(CView_Time::IDC_BACK)->m_hWnd, CPoint(10, 10));
    // Two "<<" clicks: run 1 goes 1000 → 0 and stays at 0 on the second click, run 2 goes 3100 →
    // 2100 → 1100.
    m_session.Click(Child(CView_Time::IDC_BACK)->m_hWnd, CPoint(10, 10));
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 0u);  // not below 0
    EXPECT_EQ(m_doc->GetRunWindowStart(1), 1100u);

    // One run: "|<" goes to 0.
    m_doc->ShowOneRun(Run(3), TRUE);
    // With one shown run, "|<" returns to 0 from 5000, not to half a second before the start.
    m_doc->SetRunWindowStart(5000, 0, TRUE);
    m_session.Click(Child(CView_Time::IDC_GO_TO_START)->m_hWnd, CPoint(10, 10));
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 0u);

    // "cur" switches the navigator's cursor mode, "tie" the document's Tied.
    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    // "tie" toggles the profile's Tied, and the navigator's m_bTied follows it.
    const BYTE tied = Profiles().Tied;
    m_session.Click(Child(CView_Time::IDC_TIE)->m_hWnd, CPoint(10, 10));
    EXPECT_NE(Profiles().Tied, tied);
    EXPECT_EQ(View()->GetRunHistory()->m_bTied, Profiles().Tied);
}

// A second view is added; after the first frame is activated, the view's timer activates the new
// frame once the session clock passes 600 ms, and it does not do so again later.
TEST_F(AnalysisView, TimerActivatesTheFrameOnce)
{
    LoadRuns();
    Profiles().SetViewUsed(1, true);
    m_doc->AppendFrametoDocument(1, RUNTIME_CLASS(CView_Time));
    m_session.Pump();
    // Frame 0 is made active so the timer's switch to frame 1 is observable.
    m_main->MDIActivate(Frame(0));
    m_session.Pump();
    ASSERT_EQ(m_main->MDIGetActive(), Frame(0));
    m_session.Advance(600);
    EXPECT_EQ(m_main->MDIGetActive(), Frame(1));
    // Back to frame 0; 2000 more ms leave it active, so the timer fired only once.
    m_main->MDIActivate(Frame(0));
    m_session.Advance(2000);
    EXPECT_EQ(m_main->MDIGetActive(), Frame(0));
}

// The "X" button removes its own view only while more than one view slot is in use.
TEST_F(AnalysisView, RemovedByItsOwnButton)
{
    LoadRuns();
    // With one view in use the button does nothing.
    m_session.Click(Child(CView_Time::IDC_REMOVE_VIEW)->m_hWnd, CPoint(5, 5));
    ASSERT_NE(View(0), nullptr);
    Profiles().SetViewUsed(1, true);
    m_doc->AppendFrametoDocument(1, RUNTIME_CLASS(CView_Time));
    m_session.Pump();
    ASSERT_NE(View(1), nullptr);
    // Clicking the second view's "X" destroys its frame and frees slot 1 while view 0 stays.
    m_session.Click(View(1)->GetDlgItem(CView_Time::IDC_REMOVE_VIEW)->m_hWnd, CPoint(5, 5));
    EXPECT_EQ(Frame(1), nullptr);
    EXPECT_FALSE(Profiles().IsViewUsed(1));
    EXPECT_NE(View(0), nullptr);
}

// WM_CLOSE sent directly to the frame leaves the frame in place.
TEST_F(AnalysisView, CloseWithoutPermissionKeepsTheFrame)
{
    LoadRuns();
    Frame()->SendMessage(WM_CLOSE);
    m_session.Pump();
    EXPECT_NE(Frame(), nullptr);
}

// Every value the list shows, and that the graphs' readouts read from the same channel objects,
// is the channel's value at the cursor: the run's window start plus the shared cursor fraction of
// the window, read from that run's own samples.
class ValuesAtTheCursor : public AnalysisView
{
protected:
    // The sensor database converts the logged samples, so that every channel's values change
    // along the runs.
    void SetUp() override { OpenSensorDatabase(); }
    // Closes the open files and the sensor database opened in SetUp.
    void TearDown() override { CloseFilesAndSensorDatabase(); }
    // The three runs of LoadRuns, with a wheel and engine pulses that give every channel values.
    void LoadConvertedRuns()
    {
        RunFileContent content = TestRunFile({{.id = 1, .duration = 9000, .start = 300},
                                              {.id = 2, .duration = 9000, .start = 2600},
                                              {.id = 3, .duration = 30000, .start = 300}});
        content.channels[0].params[0] = 2000.0f; // wheel circumference, mm
        content.channels[0].params[1] = 4.0f;    // magnets
        content.channels[1].params[0] = 1.0f;    // pulses choice "/ 2"
        content.channels[1].params[1] = 12000.0f;
        m_doc->LoadDrkFile(WriteRunFile("Three.drk", content), -1, FALSE, TRUE);
        // All three runs come from one file, so there is one loaded file.
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        // Advances 600 ms, the step after which TimerActivatesTheFrameOnce sees its timer fire, so
        // the view settles before the checks.
        m_session.Advance(600);
    }
    // For each measure row, t = its run's window start + TimeWindow × Cursor, truncated to whole
    // ms; e.g. start 2100, window 2000 and cursor 0.37 give 2100 + 740 = 2840. The row's value
    // must match the file's value at t within 2 % + 0.01, its text must not be empty and must
    // equal the channel's cursor text, and every shown run must own at least one row.
    void ExpectValuesAtCursor(const std::string& after)
    {
        SCOPED_TRACE(after);
        const CXListCtrlMisure* list = View()->GetMeasures();
        std::set<int> runs;
        int nonZero = 0;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            const CXListCtrlMisure::RIGA* row = list->GetRow(r);
            // Rows that are not measures, or missing rows, carry no value and are skipped.
            if (row == nullptr || row->nType != CXListCtrlMisure::RIGA::MEASURE)
                continue;
            const CXListCtrlMisure::RIGA_MISURA& m = *row->pMeasure;
            const uint32_t t = m_doc->GetRunWindowStart(m.nRun) +
                               static_cast<uint32_t>(Profiles().TimeWindow * static_cast<double>(Profiles().Cursor));
            // The expected value is read from the run's first lap in the file that owns the run,
            // independently of the list.
            const float expected = m.pRun->GetOwner()->GetValueAtTime(m.nChannel, m.pRun->GetFirstLap(), t);
            EXPECT_NEAR(m.fValue, expected, 0.02f * std::abs(expected) + 0.01f) << m.strName << " of shown run " << m.nRun;
            EXPECT_FALSE(m.strValue.IsEmpty()) << m.strName << " of shown run " << m.nRun;
            EXPECT_EQ(m.pChannel->GetCursorText(), m.strValue) << m.strName << " of shown run " << m.nRun;
            runs.insert(m.nRun);
            // Counting non-zero expectations keeps the check from passing on channels that read 0
            // everywhere.
            nonZero += expected != 0.0f;
        }
        EXPECT_GT(nonZero, 0) << "values that show the cursor's place";
        EXPECT_EQ(static_cast<int>(runs.size()), m_doc->GetShownRunCount()) << "runs with rows";
    }
};

TEST_F(ValuesAtTheCursor, FollowEveryChangeOfWindowGraphSettingsAndRuns)
{
    LoadConvertedRuns();
    m_doc->ShowOneRun(Run(1), TRUE);
    m_session.Pump();
    ExpectValuesAtCursor("shown");
    // Each command changes the window, the graph type or the placement; the values are checked
    // again after each one.
    const std::pair<const char*, UINT> commands[] = {
        {"2 s window", ID_TIME_WINDOW_2S}, {"zoom out", ID_ZOOM_OUT}, {"XY", ID_PLOT_XY},
        {"histogram", ID_PLOT_HISTO},      {"time", ID_PLOT_TIME},    {"overlapped", ID_GRAPHS_OVERLAPPED},
    };
    for (const auto& [what, id] : commands) {
        Command(id);
        m_session.Pump();
        ExpectValuesAtCursor(what);
    }
    // The dialog is modal, so its scripted answer must be registered before the command that opens
    // it.
    m_session.Script().ExpectDialog(IDD_PLOT_SETTINGS, [](platform::ui::DialogDriver& dialog) { dialog.Ok(); });
    Command(ID_PLOT_SETTINGS);
    m_session.Pump();
    ExpectValuesAtCursor("plot settings OK");

    // The "Run compare" tab shows runs 1 and 2, each read at the cursor of its own window; run 2's
    // laps start after run 1's in the file.
    View()->GetRunTabs()->SetCurSel(0);
    // Setting the tab selection sends no change notification, so the document's tab handler is
    // called directly to switch to "Run compare".
    m_doc->OnRunTabChanged(nullptr, View()->GetRunTabs(), View()->GetCompareRun1(), View()->GetCompareRun2(),
                           View()->GetFirstRunTab());
    m_session.Pump();
    ASSERT_EQ(m_doc->GetShownRunCount(), 2);
    ExpectValuesAtCursor("run compare");
    // Sets the cursor as a click in the graph would, with TRUE.
    m_doc->SetCursorPosition(0.37f, TRUE);
    ExpectValuesAtCursor("a click in the graph");
    Command(ID_TIME_WINDOW_8S);
    ExpectValuesAtCursor("8 s window, two runs");

    // Unloading run 1 shows run 2 alone with its own values.
    m_doc->UnloadOpenRun(0);
    m_session.Pump();
    ASSERT_EQ(m_doc->GetShownRun(0), Run(2));
    ExpectValuesAtCursor("run 1 unloaded");
}

// Unloading the only open run leaves no runs and closes the view.
TEST_F(AnalysisView, UnloadingTheLastRunClosesTheView)
{
    const CString path = WriteRunFile("One.drk", TestRunFile({{.id = 7, .duration = 9000, .start = 300}}));
    m_doc->LoadDrkFile(path, -1, FALSE, TRUE);
    m_session.Pump();
    ASSERT_NE(View(), nullptr);
    Command(ID_DATA_UNLOAD);
    m_session.Pump();
    EXPECT_EQ(m_doc->GetOpenRunCount(), 0);
    EXPECT_EQ(View(), nullptr);
}

} // namespace

namespace {

using namespace trov::test;

// Adds Shift handling and the cursor expressed in ms.
class AnalysisViewKeys : public AnalysisViewTest
{
protected:
    // Queued like HoldCtrl and pumped so the next key sees Shift's state.
    void HoldShift(bool down)
    {
        platform::ui::QueueKey(VK_SHIFT, down);
        m_session.Pump();
    }
    // The cursor as a time from the start of the shown run's first lap, ms.
    float CursorTime() const { return Profiles().Cursor * static_cast<float>(Profiles().TimeWindow); }
};

// Tab moves the cursor to the next time slip mark of the chosen race length, Shift+Tab to the
// previous one; past the last mark it goes back to the run start (300), and backwards before the
// first it goes to the last mark.
TEST_F(AnalysisViewKeys, TabJumpsToTheTimeSlipMarksOfTheRaceLength)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(3), TRUE);
    m_doc->SetTimeWindow(20000, TRUE);
    ::SetFocus(View()->m_hWnd);
    // Run 3 starts at 300 ms; its marks lie 1000, 3000, 4500, 5500 and 6500 ms later (60', 330',
    // the 660' slot, 1000', 1320').
    struct Case
    {
        int race;
        float from;
        bool back;
        float to;
    };
    // Race 0 from 2000: next mark 300 + 3000 = 3300; from 5000 forward it returns to 300, back 300
    // + 4500 = 4800. Race 4 from 200 back goes to the only mark, 4800.
    const Case cases[] = {
        {0, 2000, false, 3300}, {0, 5000, false, 300}, {0, 5000, true, 4800},    // 60', 330', 1/8
        {1, 5000, false, 5800}, {1, 2000, true, 1300},                            // all five
        {2, 2000, false, 3300}, {2, 5000, true, 3300}, {2, 5000, false, 300},    // 60', 330'
        {3, 2000, false, 4800}, {3, 2000, true, 1300},                            // 60', 500'
        {4, 2000, false, 4800}, {4, 2000, true, 300}, {4, 200, true, 4800},      // 150 m only
    };
    for (const Case& c : cases) {
        theApp.WriteRaceLengthType(c.race);
        theApp.ReadRaceLengthType();
        // With the window starting at 0 and 20000 ms wide, cursor fraction × 20000 is the time in
        // ms, so from / 20000 places the cursor.
        m_doc->SetRunWindowStart(0, 0, TRUE);
        m_doc->SetCursorPosition(c.from / 20000.0f, TRUE);
        // Shift is set for each case and released after the key, so no case inherits it.
        HoldShift(c.back);
        m_session.Key(VK_TAB);
        HoldShift(false);
        EXPECT_NEAR(CursorTime(), c.to, 0.5f) << "race " << c.race << " from " << c.from << (c.back ? " back" : "");
    }

    // With two shown runs Tab does nothing.
    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    // Two shown runs: Tab leaves the cursor exactly where it was.
    m_doc->SetCursorPosition(0.25f, TRUE);
    ::SetFocus(View()->m_hWnd);
    m_session.Key(VK_TAB);
    EXPECT_FLOAT_EQ(Profiles().Cursor, 0.25f);
}

TEST_F(AnalysisViewKeys, GearingUtilityOpensTheGearChartOfTheShownRun)
{
    LoadRuns();
    m_doc->ShowOneRun(Run(1), TRUE);
    theApp.WriteVehicleType(0);
    theApp.ReadVehicleType();
    // The run has no gearing recorded: the chart says so before it opens.
    for (const char* notice : {"Warning: crown value is 0", "Warning: gear value is 0", "Warning: wheel value ( 0.00 )",
                               "Now you will see Gear Chart dialog."})
        m_session.Script().ExpectMessageBox(notice).Answer(IDOK);
    // Set by the dialog handler, so it proves the gear chart appeared; Cancel closes it without
    // changes.
    bool opened = false;
    m_session.Script().ExpectDialog(IDD_GEAR_CHART, [&](platform::ui::DialogDriver& d) {
        opened = true;
        d.Cancel();
    });
    Command(ID_GEARING_UTILITY);
    EXPECT_TRUE(opened);
    // Every scripted message box and dialog matched, with no failure recorded by the script.
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

} // namespace
