// The report list: its model's selection, click, drag and key scripts; the header's click and
// divider drag; custom and owner draw through a real window; painting only what shows.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/CListCtrl.h"
#include "platform/ui/controls/HeaderModel.h"
#include "platform/ui/controls/ListViewModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::HeaderModel;
using platform::ui::ListViewModel;
using trov::test::N;
using trov::test::RecordingSink;

namespace {

// Five rows of three 50-pixel columns, rows 10 high below a 20-pixel header, 45 rows of room.
ListViewModel FiveRows(DWORD style = LVS_REPORT, DWORD exStyle = LVS_EX_FULLROWSELECT)
{
    ListViewModel m;
    m.SetStyles(style, exStyle);
    RecordingSink sink;
    for (int c = 0; c < 3; ++c) {
        LVCOLUMN col{LVCF_WIDTH | LVCF_TEXT, 0, 50, const_cast<LPSTR>("c"), 0, 0, 0, 0};
        m.InsertColumn(c, col);
    }
    for (int r = 0; r < 5; ++r) {
        LVITEM item{LVIF_TEXT | LVIF_PARAM, r, 0, 0, 0, const_cast<LPSTR>("row"), 0, 0, 100 + r, 0};
        m.InsertItem(item, sink);
    }
    ListViewModel::Metrics metrics;
    metrics.client = {150, 100};
    metrics.headerHeight = 20;
    metrics.rowHeight = 10;
    m.SetMetrics(metrics);
    return m;
}

POINT Row(int row, int x = 60) { return POINT{x, 20 + row * 10 + 5}; }

}  // namespace

TEST(ListViewModel, MouseScripts)
{
    struct Step {
        char what;  // d down, D ctrl+down, S shift+down, m move, u up, c double click, r right click
        POINT pt;
    };
    struct Case {
        const char* name;
        DWORD style;
        std::vector<Step> steps;
        std::vector<std::string> notices;  // LVN_ITEMCHANGING/CHANGED left out below
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"click selects and focuses, then clicks", LVS_REPORT, {{'d', Row(1)}, {'u', Row(1)}}, {N(NM_CLICK, 1)}, {1}},
        {"another click moves the selection", LVS_REPORT,
         {{'d', Row(1)}, {'u', Row(1)}, {'d', Row(3)}, {'u', Row(3)}}, {N(NM_CLICK, 1), N(NM_CLICK, 3)}, {3}},
        {"control adds a row", LVS_REPORT,
         {{'d', Row(1)}, {'u', Row(1)}, {'D', Row(3)}, {'u', Row(3)}}, {N(NM_CLICK, 1), N(NM_CLICK, 3)}, {1, 3}},
        {"single selection ignores control", LVS_REPORT | LVS_SINGLESEL,
         {{'d', Row(1)}, {'u', Row(1)}, {'D', Row(3)}, {'u', Row(3)}}, {N(NM_CLICK, 1), N(NM_CLICK, 3)}, {3}},
        {"shift selects a range from the anchor", LVS_REPORT,
         {{'d', Row(1)}, {'u', Row(1)}, {'S', Row(3)}, {'u', Row(3)}}, {N(NM_CLICK, 1), N(NM_CLICK, 3)}, {1, 2, 3}},
        {"a click below the rows clears and clicks nowhere", LVS_REPORT,
         {{'d', Row(1)}, {'u', Row(1)}, {'d', Row(8)}, {'u', Row(8)}}, {N(NM_CLICK, 1), N(NM_CLICK, -1)}, {}},
        {"a drag past the threshold begins a drag and makes no click", LVS_REPORT,
         {{'d', Row(2)}, {'m', {Row(2).x + 10, Row(2).y}}, {'u', Row(4)}}, {N(LVN_BEGINDRAG, 2)}, {2}},
        {"a small wobble is still a click", LVS_REPORT,
         {{'d', Row(2)}, {'m', {Row(2).x + 2, Row(2).y}}, {'u', Row(2)}}, {N(NM_CLICK, 2)}, {2}},
        {"double click", LVS_REPORT, {{'c', Row(4)}}, {N(NM_DBLCLK, 4)}, {}},
        {"right click selects and reports", LVS_REPORT, {{'r', Row(0)}}, {N(NM_RCLICK, 0)}, {0}},
    };
    for (const Case& c : cases) {
        ListViewModel m = FiveRows(c.style);
        RecordingSink sink;
        for (const Step& s : c.steps) {
            switch (s.what) {
            case 'd': m.ButtonDown(s.pt, MK_LBUTTON, true, sink); break;
            case 'D': m.ButtonDown(s.pt, MK_LBUTTON | MK_CONTROL, true, sink); break;
            case 'S': m.ButtonDown(s.pt, MK_LBUTTON | MK_SHIFT, true, sink); break;
            case 'm': m.MouseMove(s.pt, sink); break;
            case 'u': m.ButtonUp(s.pt, sink); break;
            case 'c': m.DoubleClick(s.pt, sink); break;
            case 'r': m.RightClick(s.pt, sink); break;
            }
        }
        std::vector<std::string> notices;
        for (const auto& n : sink.Notices())
            if (n.rfind(N(LVN_ITEMCHANGING), 0) != 0 && n.rfind(N(LVN_ITEMCHANGED), 0) != 0)
                notices.push_back(n);
        EXPECT_EQ(notices, c.notices) << c.name;
        std::vector<int> selected;
        for (int i = m.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m.GetNextItem(i, LVNI_SELECTED))
            selected.push_back(i);
        EXPECT_EQ(selected, c.selected) << c.name;
    }
}

TEST(ListViewModel, ChangingIsVetoedAndKeysMoveTheFocus)
{
    ListViewModel m = FiveRows();
    RecordingSink sink;
    sink.veto = {LVN_ITEMCHANGING};
    m.ButtonDown(Row(2), MK_LBUTTON, true, sink);
    EXPECT_EQ(m.SelectedCount(), 0);
    EXPECT_EQ(sink.Notices().front(), N(LVN_ITEMCHANGING, 2));

    sink.veto.clear();
    sink.Clear();
    m.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, sink);
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(LVN_ITEMCHANGING, 0), N(LVN_ITEMCHANGED, 0)}));
    m.KeyDown(0x28, false, false, sink);  // down
    m.KeyDown(0x28, false, false, sink);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), 2);
    m.KeyDown(0x23, true, false, sink);  // shift+end
    EXPECT_EQ(m.SelectedCount(), 3);
    EXPECT_EQ(sink.Notices()[2], N(LVN_KEYDOWN));
}

// A change of selection the parent refuses, asked for by a key, a click or a right click, leaves
// the focus on the row that kept the selection: the next key moves on from there.
TEST(ListViewModel, ARefusedChangeLeavesTheFocusOnTheSelectedRow)
{
    struct SelectionVeto : RecordingSink {
        bool refuse = false;
        LRESULT Notify(const platform::ui::Notice& n) override
        {
            RecordingSink::Notify(n);
            return refuse && n.code == LVN_ITEMCHANGING && ((n.oldState ^ n.newState) & LVIS_SELECTED);
        }
    } sink;
    ListViewModel m = FiveRows();
    m.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, sink);
    sink.refuse = true;
    m.KeyDown(0x28, false, false, sink);  // down
    m.ButtonDown(Row(3), MK_LBUTTON, true, sink);
    m.ButtonUp(Row(3), sink);
    m.ButtonDown(Row(4), MK_LBUTTON | MK_CONTROL, true, sink);
    m.ButtonUp(Row(4), sink);
    m.RightClick(Row(0), sink);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), 1);
    sink.refuse = false;
    m.KeyDown(0x28, false, false, sink);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), 2);
}

// A press that ended while its notifications ran (they asked a question, or the button came up)
// takes no capture, and neither a move past the threshold nor the release makes a drag or a click.
TEST(ListViewModel, APressEndedByItsNotificationsMakesNoDragOrClick)
{
    ListViewModel m = FiveRows();
    RecordingSink sink;
    sink.pressHeld = false;
    m.ButtonDown(Row(2), MK_LBUTTON, true, sink);
    m.MouseMove({Row(2).x, Row(2).y + 20}, sink);
    m.ButtonUp(Row(4), sink);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), 2) << "the selection the press made stays";
    EXPECT_FALSE(m.Pressed());
    for (const std::string& e : sink.events) {
        EXPECT_NE(e, "capture");
        EXPECT_NE(e, N(LVN_BEGINDRAG, 2));
        EXPECT_NE(e.rfind(N(NM_CLICK), 0), 0u) << e;
    }
}

TEST(ListViewModel, GeometryAndTheSubItemZeroQuirk)
{
    ListViewModel m = FiveRows(LVS_REPORT, 0);
    RECT bounds = m.ItemRect(1, LVIR_BOUNDS);
    EXPECT_EQ(bounds.top, 30);
    EXPECT_EQ(bounds.right, 150);
    RECT sub0 = m.SubItemRect(1, 0, LVIR_BOUNDS), sub2 = m.SubItemRect(1, 2, LVIR_BOUNDS);
    EXPECT_TRUE(EqualRect(&sub0, &bounds));  // the whole row, as documented
    EXPECT_EQ(sub2.left, 100);
    UINT flags = 0;
    int sub = -1;
    EXPECT_EQ(m.HitTest(Row(1, 120), flags, &sub), 1);
    EXPECT_EQ(sub, 2);
    EXPECT_EQ(flags, LVHT_NOWHERE);  // beyond the first column without full-row selection
    EXPECT_EQ(m.HitTest(Row(1, 20), flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
    // Reordered columns move their cells.
    m.SetColumnOrder({2, 0, 1});
    EXPECT_EQ(m.CellRect(0, 2).left, 0);
    EXPECT_EQ(m.CellRect(0, 0).left, 50);
    EXPECT_FALSE(m.SetColumnOrder({0, 0, 1}));
}

TEST(ListViewModel, OwnerDrawnRowsAreHitAsAWholeAndDropTargetsCanBeFound)
{
    // The list does not know how an owner-drawn row is laid out: any cell of it is the item, and a
    // check-box list leaves the check to the owner (a press toggles nothing).
    ListViewModel m = FiveRows(LVS_REPORT | LVS_OWNERDRAWFIXED, LVS_EX_CHECKBOXES);
    ListViewModel::Metrics metrics = m.GetMetrics();
    metrics.stateIcon = {13, 13};  // x 2 would be the state icon of a row the list lays out
    m.SetMetrics(metrics);
    UINT flags = 0;
    int sub = -1;
    for (LONG x : {2, 20, 120}) {
        EXPECT_EQ(m.HitTest(Row(1, x), flags, &sub), 1);
        EXPECT_EQ(flags, LVHT_ONITEM);
    }
    EXPECT_EQ(sub, 2);
    RecordingSink sink;
    m.ButtonDown(Row(1, 2), 0, true, sink);
    m.ButtonUp(Row(1, 2), sink);
    EXPECT_FALSE(m.GetCheck(1));
    EXPECT_EQ(m.GetNextItem(-1, LVNI_SELECTED), 1);
    // The drop-highlighted row, as a search flag of its own.
    EXPECT_EQ(m.GetNextItem(-1, LVNI_DROPHILITED), -1);
    m.SetItemState(3, LVIS_DROPHILITED, LVIS_DROPHILITED, sink);
    EXPECT_EQ(m.GetNextItem(-1, LVNI_DROPHILITED), 3);
    EXPECT_EQ(m.GetNextItem(3, LVNI_DROPHILITED), -1);
}

TEST(HeaderModel, ClickAndDividerDrag)
{
    HeaderModel h;
    for (int i = 0; i < 3; ++i) {
        HDITEM item{HDI_WIDTH | HDI_TEXT, 50, const_cast<LPSTR>("h"), nullptr, 0, 0, 0, 0, 0};
        h.Insert(i, item);
    }
    RecordingSink sink;
    h.ButtonDown({20, 5}, 20, sink);
    h.ButtonUp({20, 5}, 20, sink);
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(HDN_ITEMCLICK, 0)}));
    sink.Clear();
    // A press released outside its item is no click.
    h.ButtonDown({70, 5}, 20, sink);
    h.ButtonUp({120, 5}, 20, sink);
    EXPECT_TRUE(sink.Notices().empty());
    // The divider right of item 1 (x = 100) drags its width.
    h.ButtonDown({101, 5}, 20, sink);
    h.MouseMove({131, 5}, 20, sink);
    h.ButtonUp({131, 5}, 20, sink);
    EXPECT_EQ(h.At(1)->width, 80);
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(HDN_BEGINTRACK, 1), N(HDN_TRACK, 1), N(HDN_ITEMCHANGING, 1),
                                                        N(HDN_ITEMCHANGED, 1), N(HDN_ENDTRACK, 1)}));
    // A refused begin leaves the width alone.
    sink.Clear();
    sink.veto = {HDN_BEGINTRACK};
    h.ButtonDown({180, 5}, 20, sink);
    h.MouseMove({200, 5}, 20, sink);
    EXPECT_EQ(h.At(2)->width, 50);
}

namespace {

std::vector<std::string> g_log;

class Parent : public CWnd {
public:
    LRESULT customDrawAnswer = CDRF_DODEFAULT;

protected:
    afx_msg void OnColumnClick(NMHDR* n, LRESULT*)
    {
        g_log.push_back("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(n)->iSubItem));
    }
    afx_msg void OnClick(NMHDR* n, LRESULT*)
    {
        g_log.push_back("click " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(n)->iItem));
    }
    afx_msg void OnCustomDraw(NMHDR* n, LRESULT* result)
    {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(n);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *result = customDrawAnswer;
            return;
        }
        g_log.push_back("cd " + std::to_string(cd->nmcd.dwDrawStage) + " " + std::to_string(cd->nmcd.dwItemSpec) + "." +
                        std::to_string(cd->iSubItem));
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
            *result = CDRF_NOTIFYSUBITEMDRAW;
        else if (cd->iSubItem == 1)
            *result = CDRF_SKIPDEFAULT;  // the parent paints this cell itself
        else
            cd->clrText = RGB(1, 2, 3);
    }
    afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) { mis->itemHeight = 30; }
    afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT dis) { g_log.push_back("draw " + std::to_string(dis->itemID)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_NOTIFY(LVN_COLUMNCLICK, 5, OnColumnClick)
ON_NOTIFY(NM_CLICK, 5, OnClick)
ON_NOTIFY(NM_CUSTOMDRAW, 5, OnCustomDraw)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

struct ListWindow {
    TestSession session;
    Parent parent;
    CListCtrl list;
    explicit ListWindow(DWORD style = LVS_REPORT, int rows = 5)
    {
        g_log.clear();
        parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 300, 200), &parent, 5);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80);
        for (int i = 0; i < rows; ++i) {
            list.InsertItem(i, ("row " + std::to_string(i)).c_str());
            list.SetItemText(i, 1, std::to_string(i * 10).c_str());
        }
        session.Pump();
    }
    ~ListWindow() { parent.DestroyWindow(); }
};

}  // namespace

TEST(ListView, WindowNotificationsReachTheParent)
{
    ListWindow w;
    EXPECT_EQ(w.list.GetItemCount(), 5);
    EXPECT_EQ(w.list.GetItemText(3, 1), CString("30"));
    CRect row;
    ASSERT_TRUE(w.list.GetItemRect(2, &row, LVIR_BOUNDS));
    w.session.Click(w.list, CPoint(10, row.CenterPoint().y));
    EXPECT_EQ(w.list.GetNextItem(-1, LVNI_SELECTED), 2);
    // The header is a real child: a click on it becomes a column click of the list.
    CHeaderCtrl* header = w.list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);
    w.session.Click(*header, CPoint(120, 5));
    EXPECT_EQ(g_log, (std::vector<std::string>{"click 2", "column 1"}));
    // Dragging the header's divider sets the column's width.
    w.session.MouseDown(*header, CPoint(100, 5));
    w.session.MouseMove(*header, CPoint(140, 5));
    w.session.MouseUp(*header, CPoint(140, 5));
    EXPECT_EQ(w.list.GetColumnWidth(0), 140);
}

TEST(ListView, CustomDrawStagesAndTheDefaultPainter)
{
    ListWindow w(LVS_REPORT, 2);
    w.parent.customDrawAnswer = CDRF_NOTIFYITEMDRAW;
    auto& recorder = w.session.RecordPaints(w.list);
    g_log.clear();
    w.list.Invalidate();
    w.session.Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"cd 65537 0.0", "cd 196609 0.0", "cd 196609 0.1", "cd 65537 1.0",
                                               "cd 196609 1.0", "cd 196609 1.1"}));
    // The default painter drew the cells the parent left to it, in its colour.
    auto texts = recorder.Named("DrawText");
    std::vector<std::string> drawn;
    for (const auto& op : texts)
        drawn.push_back(op.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"row 0", "row 1"}));
    EXPECT_EQ(texts.front().state.textColor, RGB(1, 2, 3));
}

TEST(ListView, OwnerDrawMeasuresOnceAndDrawsEachRow)
{
    ListWindow w(LVS_REPORT | LVS_OWNERDRAWFIXED, 3);
    CRect row;
    w.list.GetItemRect(1, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.Height(), 30);
    g_log.clear();
    w.list.Invalidate();
    w.session.Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw 0", "draw 1", "draw 2"}));
}

TEST(ListView, ScrollingByAPageRepaintsOnlyTheRowsThatShow)
{
    ListWindow w(LVS_REPORT, 1000);
    int page = w.list.GetCountPerPage();
    ASSERT_GT(page, 5);
    EXPECT_TRUE(w.list.GetStyle() & WS_VSCROLL);
    auto& recorder = w.session.RecordPaints(w.list);
    w.list.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    w.session.Pump();
    EXPECT_EQ(w.list.GetTopIndex(), page);
    auto texts = recorder.Named("DrawText");
    ASSERT_FALSE(texts.empty());
    EXPECT_LE(static_cast<int>(texts.size()), 2 * (page + 1));
    EXPECT_EQ(texts.front().text, "row " + std::to_string(page));
    // Deleting everything scrolls back to the top.
    w.list.DeleteAllItems();
    EXPECT_EQ(w.list.GetTopIndex(), 0);
}

TEST(ListView, StringWidthFollowsTheListFontAndSizesColumns)
{
    ListWindow w;
    int normal = w.list.GetStringWidth("row 10");
    EXPECT_GT(normal, 0);
    EXPECT_EQ(w.list.GetStringWidth(""), 0);
    CFont big;
    big.CreatePointFont(200, "Arial");
    w.list.SetFont(&big);
    EXPECT_GT(w.list.GetStringWidth("row 10"), normal);
    // Auto-sizing measures the same way: the widest cell plus the cell margins.
    w.list.SetColumnWidth(1, LVSCW_AUTOSIZE);
    EXPECT_EQ(w.list.GetColumnWidth(1), w.list.GetStringWidth("40") + 8);
    // The first column makes room for a row's indent too, as its label stands after it.
    w.list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    const int flat = w.list.GetColumnWidth(0);
    LVITEM indent{};
    indent.mask = LVIF_INDENT;
    indent.iItem = w.list.GetItemCount() - 1;
    indent.iIndent = 3;
    w.list.SetItem(&indent);
    w.list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    CRect label;
    w.list.GetItemRect(indent.iItem, &label, LVIR_LABEL);
    EXPECT_EQ(w.list.GetColumnWidth(0), std::max(flat, static_cast<int>(label.left) +
                                                          w.list.GetStringWidth(w.list.GetItemText(indent.iItem, 0)) + 8));
    EXPECT_GT(w.list.GetColumnWidth(0), flat);
    w.list.SendMessage(WM_SETFONT, 0, FALSE);
}

TEST(ListView, ASubItemHitIsOnItsLabelAndHeaderItemsStartWithoutAnImage)
{
    ListWindow w;
    CRect row;
    w.list.GetItemRect(1, &row, LVIR_BOUNDS);
    LVHITTESTINFO hit{};
    hit.pt = CPoint(150, row.CenterPoint().y);  // in the second column, without full-row selection
    EXPECT_EQ(w.list.SubItemHitTest(&hit), 1);
    EXPECT_EQ(hit.iSubItem, 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
    EXPECT_EQ(w.list.HitTest(CPoint(150, row.CenterPoint().y)), -1);  // the row itself is hit only in column 0
    HDITEM item{};
    item.mask = HDI_IMAGE;
    item.iImage = -5;
    ASSERT_TRUE(w.list.GetHeaderCtrl()->GetItem(0, &item));
    EXPECT_EQ(item.iImage, 0);
}
