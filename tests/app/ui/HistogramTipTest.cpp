// The histogram's bar tip in the program's own main frame, started in this process: the histogram
// feeds its own tooltip control the value of the bar under the pointer, and the tip shows that
// value while the pointer rests on a bar, and goes when the pointer moves off the bars, the run
// manager's tab is clicked or a new view comes to the front under the still pointer.

#include "tests/app/ui/HistogramBars.h"
#include "tests/app/ui/MainFrameInProcess.h"
#include "tests/support/ShownToolTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trov::test {
namespace {

// The first run loaded into an analysis view that shows the histogram (Options > Histo).
class HistogramTip : public MainFrameInProcess
{
protected:
    void StartWithHistogram()
    {
        Start();
        SelectFirstRun();
        LoadByKey();
        ShowRpmHistogram(*m_frame);
        m_session.Pump();
        CView_Time* view = FirstAnalysisView(*m_frame);
        ASSERT_NE(view, nullptr);
        m_histo = view->GetHistoGraph();
        ASSERT_TRUE(m_histo->IsWindowVisible());
        ASSERT_EQ(m_histo->GetCursorRecords().GetSize(), 1);
        m_bars = TwoBarsOfDifferentValues(*m_histo);
        ASSERT_EQ(m_bars.size(), 2u);
    }
    void PointerTo(CPoint pt) { m_session.MouseMove(m_histo->GetSafeHwnd(), pt); }
    std::string Shown() { return ShownToolTipText(m_session, m_histo->GetToolTip()); }
    void Picture(const std::string& name)
    {
        MainFrameInProcess::Picture(name, m_histo->GetToolTip(), {1600, 1200});
    }

    CWndHistoGraph* m_histo = nullptr;
    // Two drawn bars of the channel with different values, normalised.
    std::vector<CWndHistoGraph::Bar> m_bars;
};

TEST_F(HistogramTip, ShowsTheValueUnderThePointerAndGoesOffTheBarsOrForTheRunManager)
{
    enum class Move { NoBar, RunManagerTab, NewViewByCommand, OtherBar };
    struct Case {
        const char* name;
        Move move;
        bool shown;  // the second bar's value, else nothing
    } cases[] = {
        {"no_bar", Move::NoBar, false},
        {"run_manager_tab", Move::RunManagerTab, false},
        {"other_bar", Move::OtherBar, true},
        // Options > Add Analysis View, chosen from the keyboard: the new view's tab comes to the
        // front over the histogram while the pointer stays where it was. Last: the home's view
        // profiles keep the new view.
        {"new_view_by_command", Move::NewViewByCommand, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithHistogram();
        if (HasFatalFailure())
            return;
        PointerTo(m_bars[0].rect.CenterPoint());
        m_session.Advance(600);
        EXPECT_EQ(Shown(), ValueText(m_bars[0]));
        Picture(std::string("histogram_tip_resting_then_") + c.name);

        switch (c.move) {
        case Move::NoBar: PointerTo(InNoBar(*m_histo, m_bars[0])); break;
        case Move::RunManagerTab: ClickTab(0); break;
        case Move::NewViewByCommand:
            m_frame->SendMessage(WM_COMMAND, ID_ADD_ANALYSIS_VIEW);
            m_session.Advance(200);
            break;
        case Move::OtherBar: PointerTo(m_bars[1].rect.CenterPoint()); break;
        }
        EXPECT_EQ(Shown(), c.shown ? ValueText(m_bars[1]) : "");
        m_session.Advance(1000);  // nothing comes back late either
        EXPECT_EQ(Shown(), c.shown ? ValueText(m_bars[1]) : "");
        Picture(std::string("histogram_tip_after_") + c.name);
        End();
        m_bars.clear();
    }
}

}  // namespace
}  // namespace trov::test
