// The tab control: selection scripts with the refusal, and a window with its painter, owner draw
// and page area.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/CTabCtrl.h"
#include "platform/ui/controls/TabModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::TabModel;
using trov::test::N;
using trov::test::RecordingSink;

namespace {
// Texts are measured at 8 pixels per character, so "Runs" measures 32 and "Graph" and "Notes"
// measure 40 each.
TabModel ThreeTabs()
{
    TabModel m;
    for (const char* text : {"Runs", "Graph", "Notes"}) {
        TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(text), 0, -1, 0};
        // Inserting at Count() appends, which gives indices 0, 1 and 2 in the order listed.
        m.Insert(m.Count(), item);
    }
    m.Layout([](const std::string& t) { return static_cast<int>(t.size()) * 8; }, 0, 20, 0);
    return m;
}
}  // namespace

// Every case starts with tab 0 selected. A refused TCN_SELCHANGING suppresses TCN_SELCHANGE but
// still lets NM_CLICK through, and clicking the tab that is already selected raises only NM_CLICK.
TEST(TabModel, SelectionScripts)
{
    struct Case {
        const char* name;
        int clickTab;  // -1: a key press (right arrow)
        bool refuse;
        std::vector<std::string> notices;
        int selected;
    };
    const Case cases[] = {
        {"a click selects and tells", 2, false, {N(TCN_SELCHANGING), N(TCN_SELCHANGE), N(NM_CLICK)}, 2},
        {"a refused change keeps the tab", 2, true, {N(TCN_SELCHANGING), N(NM_CLICK)}, 0},
        {"the selected tab again changes nothing", 0, false, {N(NM_CLICK)}, 0},
        {"right arrow moves on", -1, false, {N(TCN_KEYDOWN), N(TCN_SELCHANGING), N(TCN_SELCHANGE)}, 1},
    };
    for (const Case& c : cases) {
        TabModel m = ThreeTabs();
        EXPECT_EQ(m.CurSel(), 0);
        RecordingSink sink;
        if (c.refuse)
            sink.veto = {TCN_SELCHANGING};
        if (c.clickTab >= 0) {
            RECT r = m.ItemRect(c.clickTab);
            // Aims at the horizontal middle of the tab, 10 pixels from the top.
            POINT pt{(r.left + r.right) / 2, 10};
            m.ButtonDown(pt, sink);
            m.ButtonUp(pt, sink);
        } else {
            // 0x27 is the right-arrow virtual key; the key path sends TCN_KEYDOWN before the
            // selection notices.
            m.KeyDown(0x27, sink);
        }
        EXPECT_EQ(sink.Notices(), c.notices) << c.name;
        EXPECT_EQ(m.CurSel(), c.selected) << c.name;
    }
    TabModel m = ThreeTabs();
    // SetCurSel returns the previous selection, or -1 for an index out of range, which leaves the
    // selection unchanged. No sink is passed, so nothing is notified.
    EXPECT_EQ(m.SetCurSel(2), 0);
    EXPECT_EQ(m.SetCurSel(7), -1);
    EXPECT_EQ(m.CurSel(), 2);
    m.Delete(2);
    // Deleting the selected tab leaves no selection rather than moving it to a neighbour.
    EXPECT_EQ(m.CurSel(), -1);
}

namespace {
std::vector<std::string> g_log;

// Logs TCN_SELCHANGE from control id 3 and each WM_DRAWITEM, marking the tab drawn as selected.
class Holder : public CWnd {
protected:
    afx_msg void OnChange(NMHDR*, LRESULT*) { g_log.push_back("change"); }
    afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT dis)
    {
        g_log.push_back("draw " + std::to_string(dis->itemID) + ((dis->itemState & ODS_SELECTED) ? " selected" : ""));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Holder, CWnd)
ON_NOTIFY(TCN_SELCHANGE, 3, OnChange)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()
}  // namespace

TEST(TabControl, WindowPaintsTabsAndTellsItsParent)
{
    TestSession session;
    g_log.clear();
    Holder holder;
    holder.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CTabCtrl tabs;
    // The id 3 matches the ON_NOTIFY entry in Holder's map.
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &holder, 3));
    tabs.InsertItem(0, "Runs");
    tabs.InsertItem(1, "Graph");
    auto& recorder = session.RecordPaints(tabs);
    session.Pump();
    std::vector<std::string> texts;
    for (const auto& op : recorder.Named("DrawText"))
        texts.push_back(op.text);
    // The painter draws each tab's text in index order.
    EXPECT_EQ(texts, (std::vector<std::string>{"Runs", "Graph"}));

    CRect second;
    tabs.GetItemRect(1, &second);
    session.Click(tabs, second.CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 1);
    tabs.SetCurSel(0);  // tells nobody
    // Only the click produced "change"; the later SetCurSel(0) added nothing.
    EXPECT_EQ(g_log, std::vector<std::string>{"change"});

    CRect page(0, 0, 300, 200);
    tabs.AdjustRect(FALSE, &page);
    EXPECT_GE(page.top, second.bottom);
    tabs.AdjustRect(TRUE, &page);
    // AdjustRect(FALSE) turns the window rectangle into the page area below the tabs, and
    // AdjustRect(TRUE) reverses it exactly.
    EXPECT_EQ(page, CRect(0, 0, 300, 200));

    g_log.clear();
    tabs.ModifyStyle(0, TCS_OWNERDRAWFIXED);
    tabs.Invalidate();
    session.Pump();
    // With owner draw, the parent draws each tab. Tab 0 is reported as selected because
    // SetCurSel(0) moved the selection back.
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw 0 selected", "draw 1"}));
    holder.DestroyWindow();
}
