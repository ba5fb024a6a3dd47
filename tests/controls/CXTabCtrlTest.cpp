// The owner-drawn tab control: pages and selection as the user and the code change them, the
// parent's messages, the per-tab flags and data, the close cross and the 10 ms hot tracking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProgramGlobals.h"
#include "controls/CXTabCtrl.h"
#include "platform/display/TestSession.h"
#include "tests/support/PngOnRequest.h"

using platform::headless::TestSession;

namespace {

std::vector<std::string> g_log;

// The tab control's parent: logs the control's two messages and the notification it passes on.
class Parent : public CWnd {
protected:
    afx_msg LRESULT OnChanged(WPARAM tab, LPARAM data)
    {
        g_log.push_back("changed " + std::to_string(tab) + (data ? " data" : ""));
        return 0;
    }
    afx_msg LRESULT OnClose(WPARAM tab, LPARAM data)
    {
        g_log.push_back("close " + std::to_string(tab) + (data ? " data" : ""));
        return 0;
    }
    afx_msg void OnSelChange(NMHDR*, LRESULT*) { g_log.push_back("TCN_SELCHANGE"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_REGISTERED_MESSAGE(WM_XTABCTRL_CAMBIATOTAB, OnChanged)
ON_REGISTERED_MESSAGE(WM_XTABCTRL_CLOSETAB, OnClose)
ON_NOTIFY(TCN_SELCHANGE, 7, OnSelChange)
END_MESSAGE_MAP()

int g_pagesDeleted = 0;

class Page : public CWnd {
public:
    ~Page() override { ++g_pagesDeleted; }
};

class TabFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_pagesDeleted = 0;
        parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                        nullptr);
    }
    void TearDown() override
    {
        if (tabs && tabs->m_hWnd)
            tabs->DeleteAllTabs();
        tabs.reset();
        parent.DestroyWindow();
    }
    CXTabCtrl& Make(BYTE closeCrosses)
    {
        tabs = std::make_unique<CXTabCtrl>(closeCrosses, 0);
        EXPECT_TRUE(tabs->Create(0, CRect(0, 0, 300, 150), &parent, 7));
        return *tabs;
    }
    Page* NewPage()
    {
        auto* page = new Page;  // the tab control deletes it with DeleteAllTabs
        page->CreateEx(0, AfxRegisterWndClass(0), "page", WS_CHILD, 0, 0, 10, 10, tabs->m_hWnd, nullptr);
        return page;
    }
    CRect TabRect(int index)
    {
        CRect r;
        tabs->GetItemRect(index, &r);
        return r;
    }
    static CRect PlaceOf(CWnd* page)
    {
        CRect r;
        page->GetWindowRect(&r);
        page->GetParent()->ScreenToClient(&r);
        return r;
    }
    CString Text(int index)
    {
        char buffer[64] = "";
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        tabs->GetItem(index, &item);
        return buffer;
    }
    // Where the cursor rests when the 10 ms sample is taken.
    void HoverAt(CPoint point)
    {
        session.MouseMove(tabs->m_hWnd, point);
        session.Advance(CXTabCtrl::kHotTrackPeriod);
    }

    TestSession session;
    Parent parent;
    std::unique_ptr<CXTabCtrl> tabs;
};

}  // namespace

TEST_F(TabFixture, PagesFollowTheUserAndTheCodeAndThePartsTellTheParent)
{
    CXTabCtrl& t = Make(0);
    EXPECT_TRUE(t.GetStyle() & TCS_OWNERDRAWFIXED);
    Page* pages[3] = {NewPage(), NewPage(), NewPage()};
    for (int i = 0; i < 3; ++i)
        t.AddTab(pages[i], ("Tab " + std::to_string(i)).c_str());
    session.Pump();
    // The first page is shown, inset 2 pixels and 24 from the top; later pages wait hidden.
    const CRect inset(2, 24, 298, 148);
    EXPECT_TRUE(pages[0]->IsWindowVisible());
    EXPECT_FALSE(pages[1]->IsWindowVisible());
    EXPECT_EQ(PlaceOf(pages[0]), inset);

    t.EnableTab(2, FALSE);
    session.Click(t, TabRect(1).CenterPoint());
    EXPECT_FALSE(pages[0]->IsWindowVisible());
    EXPECT_TRUE(pages[1]->IsWindowVisible());
    // A click on a disabled tab is undone, and the parent is still told, of the tab that stayed.
    session.Click(t, TabRect(2).CenterPoint());
    EXPECT_EQ(t.GetCurSel(), 1);
    EXPECT_TRUE(pages[1]->IsWindowVisible());
    EXPECT_FALSE(pages[2]->IsWindowVisible());
    EXPECT_EQ(g_log, (std::vector<std::string>{"changed 1", "TCN_SELCHANGE", "changed 1", "TCN_SELCHANGE"}));

    // Selections by code tell nobody; SelectTab swaps the pages, TCM_SETCURSEL does not.
    g_log.clear();
    EXPECT_TRUE(t.SelectTab(0));
    EXPECT_TRUE(pages[0]->IsWindowVisible());
    EXPECT_FALSE(pages[1]->IsWindowVisible());
    EXPECT_FALSE(t.SelectTab(2));
    t.SetCurSel(1);
    EXPECT_TRUE(pages[0]->IsWindowVisible());
    EXPECT_FALSE(pages[1]->IsWindowVisible());
    EXPECT_TRUE(g_log.empty());

    // A resize gives the current page the full width; the next change insets it again.
    t.SelectTab(0);
    t.MoveWindow(0, 0, 320, 160);
    EXPECT_EQ(PlaceOf(pages[0]), CRect(0, 24, 320, 160));
    session.Click(t, TabRect(1).CenterPoint());
    EXPECT_EQ(PlaceOf(pages[1]), CRect(2, 24, 318, 158));

    EXPECT_TRUE(t.DeleteAllTabs());
    EXPECT_EQ(g_pagesDeleted, 3);
    EXPECT_EQ(t.GetItemCount(), 0);
    EXPECT_FALSE(t.IsTabEnabled(0));
}

// With close crosses on, a closable tab gets four blanks, a cross and a close zone; anything else
// gets none of them (its flag is still kept).
TEST_F(TabFixture, CloseCrossesBlanksAndCloseMessagesByFlag)
{
    struct Case {
        BYTE closeCrosses;
        BOOL closable;
        bool decorated;  // blanks, cross and close message
    };
    const Case cases[] = {{1, TRUE, true}, {1, FALSE, false}, {0, TRUE, false}, {0, FALSE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close crosses " << int(c.closeCrosses) << ", closable " << c.closable);
        g_log.clear();
        CXTabCtrl& t = Make(c.closeCrosses);
        t.InsertTab(0, "Run", c.closable);
        EXPECT_EQ(Text(0), c.decorated ? "Run    " : "Run");
        auto& recorder = session.RecordPaints(t);
        t.Invalidate();
        session.Pump();
        EXPECT_EQ(recorder.Named("Polyline").size(), c.decorated ? 2u : 0u);

        CRect tab = TabRect(0);
        CPoint inZone(tab.right - 4, tab.CenterPoint().y);
        HoverAt(inZone);
        session.Click(t, inZone);
        session.Pump();
        EXPECT_EQ(g_log, c.decorated ? std::vector<std::string>{"close 0"} : std::vector<std::string>{});
        EXPECT_EQ(t.GetItemCount(), 1);  // the control leaves closing to its parent
        t.DestroyWindow();
    }
}

TEST_F(TabFixture, HotTrackingRepaintsTheTabWhenTheCursorReachesTheCloseZone)
{
    CXTabCtrl& t = Make(1);
    t.InsertTab(0, "Run compare", FALSE);
    t.InsertTab(1, "Run 1", TRUE);
    t.SelectTab(1);
    t.SetMouseOverColor(RGB(0, 0, 128));
    session.Pump();
    CRect tab = TabRect(1);
    auto& recorder = session.RecordPaints(t);
    auto crosses = [&] { return recorder.Named("Polyline"); };
    auto textColour = [&](const char* text) {
        for (const auto& op : recorder.Named("DrawText"))
            if (op.text == text)
                return op.state.textColor;
        return CLR_INVALID;
    };

    // On the tab's text: the tab turns hot but the cross stays grey and silver.
    HoverAt(CPoint(tab.left + 3, tab.CenterPoint().y));
    ASSERT_EQ(crosses().size(), 2u);
    EXPECT_EQ(crosses()[0].state.penColor, RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(crosses()[1].state.penColor, RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(textColour("Run 1    "), GetSysColor(COLOR_BTNTEXT));
    // The control's own font.
    ASSERT_FALSE(recorder.Named("DrawText").empty());
    EXPECT_EQ(recorder.Named("DrawText")[0].state.fontFace, "MS Shell Dlg 2");
    EXPECT_EQ(recorder.Named("DrawText")[0].state.fontHeight, -11);

    // Into the close zone: repainted with a black and red cross and red text, at the cross's points.
    recorder.Clear();
    HoverAt(CPoint(tab.right - 3, tab.CenterPoint().y));
    ASSERT_EQ(crosses().size(), 2u);
    EXPECT_EQ(crosses()[0].state.penColor, RGB(0, 0, 0));
    EXPECT_EQ(crosses()[1].state.penColor, RGB(255, 0, 0));
    EXPECT_EQ(textColour("Run 1    "), RGB(255, 0, 0));
    // The selected tab stands 2 pixels out of its item rectangle on every side, and its owner
    // draws inside its 2-pixel edge: the drawing rectangle is the item rectangle.
    const LONG x = tab.right - 13, y = tab.top + GetSystemMetrics(SM_CYEDGE);
    const std::vector<LONG> outline = {1, 1, 3, 1, 5, 3, 6, 3, 8, 1, 10, 1, 10, 2, 8, 4, 10, 6, 10, 7,
                                       8, 7, 6, 5, 5, 5, 3, 7, 1, 7, 1, 6, 3, 4, 1, 2, 1, 1};
    const std::vector<LONG> inner = {2, 2, 3, 2, 5, 4, 6, 4, 8, 2, 9, 2, 7, 4, 9, 6, 8, 6, 6, 4, 5, 4, 3, 6, 2, 6, 4, 4, 2, 2};
    auto relative = [&](const std::vector<LONG>& args) {
        std::vector<LONG> out;
        for (size_t i = 0; i < args.size(); ++i)
            out.push_back(args[i] - (i % 2 ? y : x));
        return out;
    };
    EXPECT_EQ(relative(crosses()[0].args), outline);
    EXPECT_EQ(relative(crosses()[1].args), inner);

    // Samples that find nothing new repaint nothing; leaving the control is noticed by the poll.
    recorder.Clear();
    session.Advance(100);
    EXPECT_TRUE(recorder.Ops().empty());
    session.MouseMove(parent, CPoint(350, 100));
    session.Advance(CXTabCtrl::kHotTrackPeriod);
    ASSERT_EQ(crosses().size(), 2u);
    EXPECT_EQ(crosses()[0].state.penColor, RGB(0x80, 0x80, 0x80));

    // The mouse-over colour is for an unselected hot tab.
    recorder.Clear();
    HoverAt(TabRect(0).CenterPoint());
    EXPECT_EQ(textColour("Run compare"), RGB(0, 0, 128));
    trov::test::SavePngWhenAsked(session, parent, "xtabctrl");
}

// Tabs inserted in front carry their own flags and data, not the ones of the tab they pushed on.
TEST_F(TabFixture, InsertedTabsKeepTheirOwnFlagsAndData)
{
    CXTabCtrl& t = Make(1);
    t.InsertTab(0, "last", FALSE);
    int data = 0;
    EXPECT_EQ(t.InsertTabWithData(0, "first", &data, FALSE), 0);
    EXPECT_EQ(t.InsertTabWithImage(1, "middle", -1, TRUE), 1);
    EXPECT_EQ(t.GetTabData(0), &data);
    EXPECT_EQ(t.GetTabData(1), nullptr);
    EXPECT_EQ(t.GetTabData(2), nullptr);
    EXPECT_EQ(Text(1), "middle    ");
    session.Pump();
    CRect middle = TabRect(1);
    HoverAt(CPoint(middle.right - 3, middle.CenterPoint().y));
    session.Click(t, CPoint(middle.right - 3, middle.CenterPoint().y));
    session.Pump();
    EXPECT_EQ(g_log.back(), "close 1");
    CRect first = TabRect(0);
    HoverAt(CPoint(first.right - 3, first.CenterPoint().y));
    g_log.clear();
    session.Click(t, CPoint(first.right - 3, first.CenterPoint().y));
    session.Pump();
    // A selection, but no close: the first tab is not closable.
    EXPECT_EQ(g_log, (std::vector<std::string>{"changed 0 data", "TCN_SELCHANGE"}));
}

TEST_F(TabFixture, LookupsStepsAndBadIndices)
{
    CXTabCtrl& t = Make(1);
    for (const char* text : {"a", "b", "c", "d"})
        t.InsertTab(t.GetItemCount(), text, text[0] == 'c');
    t.EnableTab(1, FALSE);
    EXPECT_TRUE(t.SelectNextTab(TRUE));  // past the disabled "b"
    EXPECT_EQ(t.GetCurSel(), 2);
    EXPECT_TRUE(t.SelectNextTab(TRUE));
    EXPECT_FALSE(t.SelectNextTab(TRUE));  // no wrapping at the end
    EXPECT_EQ(t.GetCurSel(), 3);
    EXPECT_FALSE(t.SelectTabByText("c"));  // a closable tab's text ends with its blanks
    EXPECT_TRUE(t.SelectTabByText("c    "));
    EXPECT_EQ(t.GetCurSel(), 2);
    EXPECT_TRUE(t.SelectNextTab(FALSE));
    EXPECT_EQ(t.GetCurSel(), 0);
    EXPECT_FALSE(t.SelectNextTab(FALSE));

    EXPECT_FALSE(t.IsTabEnabled(4));
    EXPECT_EQ(t.GetTabPage(9), nullptr);
    for (auto call : {+[](CXTabCtrl& c) { c.SelectTab(9); }, +[](CXTabCtrl& c) { c.GetTabData(9); },
                      +[](CXTabCtrl& c) { c.IsTabEnabled(-1); }, +[](CXTabCtrl& c) { c.EnableTab(9, TRUE); }}) {
        bool thrown = false;
        try {
            call(t);
        } catch (CException* e) {
            thrown = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    }

    // SetTab gives a tab a page (placed at the page origin, hidden) and re-enables it; DeleteTab
    // takes the tab with its page.
    t.SelectTab(0);
    t.SetPageOrigin(5, 30);
    Page* page = NewPage();
    t.SetTab(1, page, "B", -1);
    EXPECT_TRUE(t.IsTabEnabled(1));
    EXPECT_EQ(PlaceOf(page).TopLeft(), CPoint(5, 30));
    EXPECT_FALSE(page->IsWindowVisible());
    t.DeleteTab(1);
    EXPECT_EQ(g_pagesDeleted, 1);
    EXPECT_EQ(Text(1), "c    ");
}

TEST_F(TabFixture, ADialogsTabControlTurnsOwnerDrawnWhenSubclassed)
{
    CTabCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 9));
    HWND hwnd = plain.Detach();
    CXTabCtrl tabs(0, 0);
    ASSERT_TRUE(tabs.SubclassDlgItem(9, &parent));
    EXPECT_EQ(tabs.m_hWnd, hwnd);
    EXPECT_TRUE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
    tabs.DestroyWindow();
}
