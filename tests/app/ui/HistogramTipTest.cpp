// The histogram's bar tip in the program's own main frame, started in this process: the histogram
// feeds its own tooltip control the value of the bar under the pointer, and the tip shows that
// value while the pointer rests on a bar, and goes when the pointer moves off the bars, the run
// manager's tab is clicked or a new view comes to the front under the still pointer.

#include "app/ui/CVelloranDoc.h"
#include "resources/ids.h"
#include "tests/app/ui/MainFrameInProcess.h"
#include "tests/support/ShownToolTip.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndMDIChild.h"
#include "views/ViewSetProfile.h"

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
        // The shown channel, RPM, climbs evenly from 2000 over the eight seconds in view: on a
        // scale from 2100 to 2300 the below-range bar holds five seconds and each bin less than one.
        ViewSetProfile* profile = m_frame->GetDocument()->GetViewSetProfile();
        ASSERT_EQ(profile->HistoType[0], 0);  // bars in seconds
        CStoredMeas* rpm = profile->FindStoredMeas(0, "RPM");
        ASSERT_NE(rpm, nullptr);
        rpm->iniz = 2100.0f;
        rpm->fine = 2300.0f;
        m_frame->SendMessage(WM_COMMAND, ID_PLOT_HISTO);
        m_session.Pump();
        CView_Time* view = AnalysisView();
        ASSERT_NE(view, nullptr);
        m_histo = view->GetHistoGraph();
        ASSERT_TRUE(m_histo->IsWindowVisible());
        ASSERT_EQ(m_histo->GetCursorRecords().GetSize(), 1);
        for (CWndHistoGraph::Bar bar : m_histo->GetCursorRecords()[0].bars) {
            bar.rect.NormalizeRect();
            const bool newValue = m_bars.empty() || ValueText(bar) != ValueText(m_bars[0]);
            if (bar.value > 0.0f && bar.rect.Width() > 4 && bar.rect.Height() > 4 && newValue && m_bars.size() < 2)
                m_bars.push_back(bar);
        }
        ASSERT_EQ(m_bars.size(), 2u);
    }
    CView_Time* AnalysisView() const
    {
        for (HWND h = ::GetWindow(m_frame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (auto* frame = dynamic_cast<CWndMDIChild*>(CWnd::FromHandlePermanent(h)); frame && frame->m_nKind == 0)
                return dynamic_cast<CView_Time*>(frame->GetActiveView());
        return nullptr;
    }
    static std::string ValueText(const CWndHistoGraph::Bar& bar)
    {
        CString text;
        text.Format("%.3f [s]", bar.value);
        return text.GetString();
    }
    // A point of the plot right of the first bar, where no bar reaches.
    CPoint InNoBar() const
    {
        const CPoint pt(m_histo->GetPlotRect().right - 3, m_bars[0].rect.CenterPoint().y);
        for (const CWndHistoGraph::ProCursore& record : m_histo->GetCursorRecords())
            for (CWndHistoGraph::Bar bar : record.bars) {
                bar.rect.NormalizeRect();
                EXPECT_FALSE(bar.rect.PtInRect(pt)) << "a bar reaches the plot's right edge";
            }
        return pt;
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
        case Move::NoBar: PointerTo(InNoBar()); break;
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
