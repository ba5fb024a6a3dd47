// The histogram's bar tip in the program's main frame on a private X server, the pointer moved,
// the tab clicked and the keys pressed on the server as a racer's hand would: the tip shows while
// the pointer rests on a bar, follows it to another bar, and goes when the pointer moves into no
// bar, when the run manager's tab is clicked, and when a key is pressed while the pointer stays still.

#include "controls/COXTabClientWnd.h"
#include "controls/COXTabWorkspace.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/app/ui/HistogramBars.h"
#include "tests/app/ui/MainFrameOnX.h"

namespace {

using namespace trov::test;
using namespace std::chrono_literals;

class HistogramTipOnX : public MainFrameOnX
{
protected:
    // The first run loaded from the run manager with Insert, then Options > Histo.
    void LoadWithHistogram()
    {
        CXSuperGridCtrlProveRun* grid = theApp.m_pViewFormPrincipale->GetRunGrid();
        grid->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ::SetFocus(grid->m_hWnd);
        SendKey(m_x, MainWindow(), "Insert");
        PumpFor(1500ms);
        ShowRpmHistogram(*m_frame);
        PumpFor(300ms);
        CView_Time* view = FirstAnalysisView(*m_frame);
        ASSERT_NE(view, nullptr);
        m_histo = view->GetHistoGraph();
        ASSERT_TRUE(m_histo->IsWindowVisible());
        m_bars = TwoBarsOfDifferentValues(*m_histo);
        ASSERT_EQ(m_bars.size(), 2u);
    }
    Window MainWindow() const { return display->XWindowOf(m_frame->m_hWnd); }
    // A point of the histogram on the screen.
    POINT OnScreen(CPoint pt) const
    {
        m_histo->ClientToScreen(&pt);
        return pt;
    }
    bool TipShown() const { return ShownOnServer(m_histo->GetToolTip().m_hWnd); }
    // The tip near the point of the histogram, as a pointer resting there leaves it.
    bool TipNear(CPoint pt) const
    {
        CRect tip;
        ::GetWindowRect(m_histo->GetToolTip().m_hWnd, &tip);
        const POINT at = OnScreen(pt);
        return tip.left == at.x && tip.top > at.y && tip.top < at.y + 40;
    }
    // The run manager's tab, clicked on the server.
    void ClickRunManagerTab()
    {
        COXTabWorkspace* tabs = m_frame->GetTabClient()->GetTabCtrl();
        CRect r;
        ASSERT_TRUE(tabs->GetItemRect(0, &r));
        tabs->ClientToScreen(&r);
        CRect frame;
        ::GetWindowRect(m_frame->m_hWnd, &frame);
        trov::test::SendClick(m_x, MainWindow(), {r.CenterPoint().x - frame.left, r.CenterPoint().y - frame.top});
    }

    CWndHistoGraph* m_histo = nullptr;
    std::vector<CWndHistoGraph::Bar> m_bars;
};

TEST_F(HistogramTipOnX, FollowsThePointerAndGoesOffTheBarsForTheRunManagerOrAKey)
{
    LoadWithHistogram();
    if (HasFatalFailure())
        return;
    const auto restOn = [&](CPoint pt) {
        PointerTo(OnScreen(pt));
        return WaitFor([&] { PumpFor(50ms); return TipShown(); }, 3s);
    };

    ASSERT_TRUE(restOn(m_bars[0].rect.CenterPoint())) << "no tip on the first bar";
    Picture("histogram_x11_resting.png");
    // Onto another bar: the tip moves with the new value, at once.
    PointerTo(OnScreen(m_bars[1].rect.CenterPoint()));
    PumpFor(100ms);
    EXPECT_TRUE(TipShown());
    EXPECT_TRUE(TipNear(m_bars[1].rect.CenterPoint()));
    Picture("histogram_x11_other_bar.png");

    // Into no bar.
    PointerTo(OnScreen(InNoBar(*m_histo, m_bars[0])));
    PumpFor(1000ms);
    EXPECT_FALSE(TipShown()) << "into no bar";
    Picture("histogram_x11_no_bar.png");

    // The run manager's tab clicked.
    ASSERT_TRUE(restOn(m_bars[0].rect.CenterPoint()));
    ClickRunManagerTab();
    PumpFor(1000ms);
    EXPECT_FALSE(TipShown()) << "the run manager's tab";
    Picture("histogram_x11_run_manager_tab.png");

    // A key that moves the run under the resting pointer (the time cursor, with the analysis view's
    // focus): the bar's value changes, and the tip goes rather than show the old one.
    ::SendMessage(m_frame->GetTabClient()->m_hWnd, WM_MDIACTIVATE,
                  reinterpret_cast<WPARAM>(FirstAnalysisView(*m_frame)->GetParentFrame()->m_hWnd), 0);
    PumpFor(300ms);
    ASSERT_TRUE(m_histo->IsWindowVisible());
    ASSERT_TRUE(restOn(m_bars[0].rect.CenterPoint()));
    ::SetFocus(FirstAnalysisView(*m_frame)->m_hWnd);
    SendKey(m_x, MainWindow(), "Down");
    PumpFor(1000ms);
    EXPECT_FALSE(TipShown()) << "a key";
    Picture("histogram_x11_key.png");
}

} // namespace
