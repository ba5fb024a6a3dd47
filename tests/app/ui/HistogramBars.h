#pragma once
// The histogram of the program's first analysis view and two of its bars whose values differ, for
// the tests of the tip that shows a bar's value.

#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "resources/ids.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndMDIChild.h"
#include "views/ViewSetProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trov::test {

// The first analysis view of the main frame; null when none is open.
inline CView_Time* FirstAnalysisView(CMainFrame& frame)
{
    for (HWND h = ::GetWindow(frame.m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* child = dynamic_cast<CWndMDIChild*>(CWnd::FromHandlePermanent(h)); child && child->m_nKind == 0)
            return dynamic_cast<CView_Time*>(child->GetActiveView());
    return nullptr;
}

// Options > Histo with RPM on a scale from 2100 to 2300: the shown channel climbs evenly from 2000
// over the eight seconds in view, so the below-range bar holds five seconds and each bin less than
// one. The caller lets the frame handle what follows before it looks at the bars.
inline void ShowRpmHistogram(CMainFrame& frame)
{
    ViewSetProfile* profile = frame.GetDocument()->GetViewSetProfile();
    ASSERT_EQ(profile->HistoType[0], 0); // bars in seconds
    CStoredMeas* rpm = profile->FindStoredMeas(0, "RPM");
    ASSERT_NE(rpm, nullptr);
    rpm->iniz = 2100.0f;
    rpm->fine = 2300.0f;
    frame.SendMessage(WM_COMMAND, ID_PLOT_HISTO);
}

inline std::string ValueText(const CWndHistoGraph::Bar& bar)
{
    CString text;
    text.Format("%.3f [s]", bar.value);
    return text.GetString();
}

// The first two drawn bars, normalised, with different values.
inline std::vector<CWndHistoGraph::Bar> TwoBarsOfDifferentValues(const CWndHistoGraph& histo)
{
    std::vector<CWndHistoGraph::Bar> bars;
    for (CWndHistoGraph::Bar bar : histo.GetCursorRecords()[0].bars) {
        bar.rect.NormalizeRect();
        const bool newValue = bars.empty() || ValueText(bar) != ValueText(bars[0]);
        if (bar.value > 0.0f && bar.rect.Width() > 4 && bar.rect.Height() > 4 && newValue && bars.size() < 2)
            bars.push_back(bar);
    }
    return bars;
}

// A point of the plot right of the bar, where no bar reaches.
inline CPoint InNoBar(const CWndHistoGraph& histo, const CWndHistoGraph::Bar& bar)
{
    const CPoint pt(histo.GetPlotRect().right - 3, bar.rect.CenterPoint().y);
    for (const CWndHistoGraph::ProCursore& record : histo.GetCursorRecords())
        for (CWndHistoGraph::Bar each : record.bars) {
            each.rect.NormalizeRect();
            EXPECT_FALSE(each.rect.PtInRect(pt)) << "a bar reaches the plot's right edge";
        }
    return pt;
}

} // namespace trov::test
