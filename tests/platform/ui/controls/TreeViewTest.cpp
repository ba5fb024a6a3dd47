// The tree view: mouse and key scripts with the notices they raise (and the parent's refusals),
// links, hit tests and scrolling of the model, the painter once, and a window through its wrapper.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/CTreeCtrl.h"
#include "platform/ui/controls/TreeViewModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"
#include "tests/support/PngOnRequest.h"

using platform::headless::TestSession;
using platform::ui::TreeViewModel;
using trov::test::N;
using trov::test::RecordingSink;

namespace {
constexpr int kLast = TreeViewModel::kLast;
// The ids follow the insertion order in Fixture, starting at 1; 0 stands for no item and, as a
// parent, for the root.
enum Ids { kRuns = 1, kRunA, kRunB, kWeather, kDay1 };

// Runs (expanded) > Run A, Run B; Weather (collapsed) > Day 1. Rows are 16 high, ten fit.
TreeViewModel Fixture()
{
    // Only Runs is inserted with TVIS_EXPANDED, so Day 1 starts hidden and four rows show.
    TreeViewModel m;
    m.Insert(0, kLast, "Runs", 0, TVIS_EXPANDED);
    m.Insert(kRuns, kLast, "Run A");
    m.Insert(kRuns, kLast, "Run B");
    m.Insert(0, kLast, "Weather");
    m.Insert(kWeather, kLast, "Day 1");
    m.SetView(16, 160, 19, true, nullptr);
    return m;
}

// A point 4 pixels inside the label's left edge, centred vertically, which hits the label.
POINT OnLabel(const TreeViewModel& m, int id)
{
    RECT r = m.LabelRect(id);
    return POINT{r.left + 4, (r.top + r.bottom) / 2};
}

// Half an indent left of the label, centred on the row, which is where the expand button is hit.
POINT OnButton(const TreeViewModel& m, int id)
{
    RECT r = m.LabelRect(id);
    return POINT{r.left - m.Indent() / 2, (r.top + r.bottom) / 2};
}

struct Step {
    enum Kind { Click, Button, DoubleClick, Key } kind;
    int value;  // the item, or the key
};
}  // namespace

// Each case runs on a fresh Fixture. Its veto set makes the sink refuse those codes, and the case
// checks the notices, the final selection and the expanded state of one watched item.
TEST(TreeViewModel, MouseAndKeyScripts)
{
    // The numeric keypad plus and minus virtual keys.
    constexpr UINT kAdd = 0x6B, kSubtract = 0x6D;
    const UINT changing = TVN_SELCHANGING, changed = TVN_SELCHANGED, expanding = TVN_ITEMEXPANDING,
               expanded = TVN_ITEMEXPANDED;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::set<UINT> veto;
        std::vector<std::string> notices;
        int selected;
        int watched;  // whose expanded state is checked
        bool open;
    };
    // With no selection, the first Down selects the top row. Collapsing an expanded parent that
    // hides the selection moves the selection to that parent with its own notices. A double click
    // raises NM_DBLCLK and toggles without selecting, and a parent that answers TRUE to NM_DBLCLK
    // stops the toggle.
    const Case cases[] = {
        {"a click selects", {{Step::Click, kRunA}}, {}, {N(changing, kRunA), N(changed, kRunA), N(NM_CLICK, kRunA)},
         kRunA, kRuns, true},
        {"a refused selection stays", {{Step::Click, kRunA}}, {changing}, {N(changing, kRunA), N(NM_CLICK, kRunA)}, 0,
         kRuns, true},
        {"collapsing moves a hidden selection up",
         {{Step::Click, kRunB}, {Step::Button, kRuns}},
         {},
         {N(changing, kRunB), N(changed, kRunB), N(NM_CLICK, kRunB), N(expanding, kRuns), N(expanded, kRuns),
          N(changing, kRuns), N(changed, kRuns), N(NM_CLICK, kRuns)},
         kRuns, kRuns, false},
        {"a refused collapse keeps the children", {{Step::Button, kRuns}}, {expanding},
         {N(expanding, kRuns), N(NM_CLICK, kRuns)}, 0, kRuns, true},
        {"down picks the top item, then walks the rows",
         {{Step::Key, VK_DOWN}, {Step::Key, VK_DOWN}, {Step::Key, VK_DOWN}, {Step::Key, VK_UP}},
         {},
         {N(changing, kRuns), N(changed, kRuns), N(changing, kRunA), N(changed, kRunA), N(changing, kRunB),
          N(changed, kRunB), N(changing, kRunA), N(changed, kRunA)},
         kRunA, kRuns, true},
        {"left goes to the parent, then collapses it",
         {{Step::Click, kRunA}, {Step::Key, VK_LEFT}, {Step::Key, VK_LEFT}},
         {},
         {N(changing, kRunA), N(changed, kRunA), N(NM_CLICK, kRunA), N(changing, kRuns), N(changed, kRuns),
          N(expanding, kRuns), N(expanded, kRuns)},
         kRuns, kRuns, false},
        {"right expands, then enters the first child",
         {{Step::Click, kWeather}, {Step::Key, VK_RIGHT}, {Step::Key, VK_RIGHT}},
         {},
         {N(changing, kWeather), N(changed, kWeather), N(NM_CLICK, kWeather), N(expanding, kWeather),
          N(expanded, kWeather), N(changing, kDay1), N(changed, kDay1)},
         kDay1, kWeather, true},
        {"minus collapses, plus expands; a leaf ignores both",
         {{Step::Click, kRuns}, {Step::Key, kSubtract}, {Step::Key, kAdd}, {Step::Key, VK_DOWN}, {Step::Key, kAdd}},
         {},
         {N(changing, kRuns), N(changed, kRuns), N(NM_CLICK, kRuns), N(expanding, kRuns), N(expanded, kRuns),
          N(expanding, kRuns), N(expanded, kRuns), N(changing, kRunA), N(changed, kRunA)},
         kRunA, kRuns, true},
        {"a double click toggles", {{Step::DoubleClick, kWeather}}, {},
         {N(NM_DBLCLK, kWeather), N(expanding, kWeather), N(expanded, kWeather)}, 0, kWeather, true},
        {"a double click the parent handles does nothing more", {{Step::DoubleClick, kWeather}}, {NM_DBLCLK},
         {N(NM_DBLCLK, kWeather)}, 0, kWeather, false},
    };
    for (const Case& c : cases) {
        TreeViewModel m = Fixture();
        RecordingSink sink;
        sink.veto = c.veto;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Click:
            case Step::Button:
                // Click and Button share the press-release pair and differ only in the point
                // pressed.
                m.ButtonDown(step.kind == Step::Click ? OnLabel(m, step.value) : OnButton(m, step.value), true, sink);
                m.ButtonUp(sink);
                break;
            case Step::DoubleClick:
                m.DoubleClick(OnLabel(m, step.value), sink);
                break;
            case Step::Key:
                m.KeyDown(static_cast<UINT>(step.value), sink);
                break;
            }
        }
        EXPECT_EQ(sink.Notices(), c.notices) << c.name;
        EXPECT_EQ(m.Selected(), c.selected) << c.name;
        EXPECT_EQ(m.Expanded(c.watched), c.open) << c.name;
    }
}

TEST(TreeViewModel, LinksHitTestsAndScrolling)
{
    TreeViewModel m = Fixture();
    // Placement among siblings: first, sorted, after a named one; unknown places are refused.
    int zeta = m.Insert(kWeather, TreeViewModel::kFirst, "Zeta");
    // "alpha" goes ahead of Zeta and Day 1 even though lowercase letters come after capitals in
    // byte order, so the sorted insert does not compare raw bytes.
    int alpha = m.Insert(kWeather, TreeViewModel::kSort, "alpha");
    // Named after zeta, Mid goes between Zeta and Day 1.
    int mid = m.Insert(kWeather, zeta, "Mid");
    EXPECT_EQ(m.FirstChild(kWeather), alpha);
    EXPECT_EQ(m.Next(alpha), zeta);
    EXPECT_EQ(m.Next(zeta), mid);
    EXPECT_EQ(m.Next(mid), kDay1);
    EXPECT_EQ(m.Prev(kDay1), mid);
    // A parent that does not exist, or an after item that is not a child of that parent, makes
    // Insert return 0 and add nothing, so the count is the 5 fixture items plus the 3 above.
    EXPECT_EQ(m.Insert(99, kLast, "x"), 0);
    EXPECT_EQ(m.Insert(kRuns, kDay1, "x"), 0);  // Day 1 is not a child of Runs
    EXPECT_EQ(m.Count(), 8);

    // A programmatic expand tells the parent only until the item has once been expanded.
    RecordingSink sink;
    // The programmatic expand notifies, but the collapse after it and the refused calls below add
    // no notices.
    EXPECT_TRUE(m.Expand(kWeather, TVE_EXPAND, false, sink));
    EXPECT_TRUE(m.Expand(kWeather, TVE_COLLAPSE, false, sink));
    EXPECT_FALSE(m.Expand(kWeather, TVE_COLLAPSE, false, sink));  // nothing to do
    EXPECT_FALSE(m.Expand(kRunA, TVE_EXPAND, false, sink));       // a leaf
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(TVN_ITEMEXPANDING, kWeather), N(TVN_ITEMEXPANDED, kWeather)}));

    // Hit tests on the second row (Run A, depth 1 with root lines: its label starts at 38).
    UINT flags = 0;
    // Weather is collapsed again, so the rows are Runs, Run A, Run B and Weather at 16 pixels
    // each; y 20 falls on the second row.
    EXPECT_EQ(m.HitTest(POINT{40, 20}, flags), kRunA);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    EXPECT_EQ(m.HitTest(POINT{300, 20}, flags), kRunA);
    EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
    EXPECT_EQ(m.HitTest(POINT{5, 20}, flags), kRunA);
    EXPECT_EQ(flags, TVHT_ONITEMINDENT);
    EXPECT_EQ(m.HitTest(POINT{10, 4}, flags), kRuns);
    EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
    // y 150 is below the fourth and last row, which ends at 64.
    EXPECT_EQ(m.HitTest(POINT{10, 150}, flags), 0);
    EXPECT_EQ(flags, TVHT_NOWHERE);
    EXPECT_EQ(m.HitTest(POINT{10, -1}, flags), 0);
    EXPECT_EQ(flags, TVHT_ABOVE);

    // EnsureVisible opens the ancestors and scrolls the item into a short view.
    m.SetView(16, 32, 19, true, nullptr);  // two rows
    EXPECT_TRUE(m.EnsureVisible(kDay1));
    EXPECT_TRUE(m.Expanded(kWeather));
    // With Weather opened, eight rows show: Runs, Run A, Run B, Weather, alpha, Zeta, Mid and Day
    // 1. Day 1 is row 7, so it sits on the view's bottom row when TopRow is 6.
    std::vector<int> rows = m.VisibleItems();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[m.TopRow() + 1], kDay1);
    m.SetTopRow(100);
    // The last page starts at 8 rows - 2 visible = 6.
    EXPECT_EQ(m.TopRow(), 6);  // clamped to the last page

    // Deleting a subtree takes its items and the selection with it.
    ASSERT_TRUE(m.Select(kDay1, TVC_UNKNOWN, sink));
    // Weather goes together with its four children (8 - 5 = 3 left), and the selection inside that
    // subtree is cleared to 0.
    EXPECT_TRUE(m.Delete(kWeather));
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Selected(), 0);
    EXPECT_EQ(m.At(kDay1), nullptr);
    // Weather was the only sibling after Runs.
    EXPECT_EQ(m.Next(kRuns), 0);
    EXPECT_FALSE(m.Delete(kWeather));
    // Deleting 0 empties the whole tree.
    EXPECT_TRUE(m.Delete(0));
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.FirstRoot(), 0);
}

// Run B is bold and Run A is selected without focus. The normal font is selected into the DC and
// the bold one is passed in the style, so each label's recorded weight shows which font it used.
TEST(TreeViewPainter, LinesButtonsBoldAndInactiveSelection)
{
    TreeViewModel m = Fixture();
    m.SetState(kRunB, TVIS_BOLD, TVIS_BOLD);
    RecordingSink sink;
    m.Select(kRunA, TVC_UNKNOWN, sink);
    LOGFONT lf{};
    lf.lfHeight = 13;
    lf.lfWeight = FW_NORMAL;
    HFONT normal = CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirect(&lf);
    RECT client{0, 0, 200, 160};
    auto paint = [&](bool showSelAlways) {
        platform::gdi::RecordingDC dc;
        HGDIOBJ old = SelectObject(dc.GetSafeHdc(), normal);
        platform::ui::TreePaintStyle style{true, true, true, showSelAlways, false, bold};
        platform::ui::PaintTreeView(dc.GetSafeHdc(), m, client, client, style);
        // The old object is restored before the DC goes away, so neither font is still selected
        // when it is deleted below.
        SelectObject(dc.GetSafeHdc(), old);
        return dc.GetRecorder().Ops();
    };
    auto named = [](const std::vector<platform::gdi::RecordedOp>& ops, const char* name) {
        std::vector<platform::gdi::RecordedOp> out;
        for (const auto& op : ops)
            if (op.name == name)
                out.push_back(op);
        return out;
    };
    auto ops = paint(true);
    auto texts = named(ops, "DrawText");
    // Runs, Run A, Run B and Weather are drawn.
    ASSERT_EQ(texts.size(), 4u);  // Day 1 is hidden under the collapsed Weather
    EXPECT_EQ(texts[0].text, "Runs");
    EXPECT_EQ(texts[2].text, "Run B");
    EXPECT_EQ(texts[2].state.fontWeight, FW_BOLD);
    EXPECT_EQ(texts[1].state.fontWeight, FW_NORMAL);
    // Runs and Weather both have children, so each gets a button.
    EXPECT_EQ(named(ops, "Rectangle").size(), 2u);  // a button for each parent
    EXPECT_FALSE(named(ops, "LineTo").empty());
    EXPECT_EQ(named(ops, "FillRect").size(), 1u);  // the unfocused selection, kept visible
    // With showSelAlways false, the unfocused selection gets no fill.
    EXPECT_TRUE(named(paint(false), "FillRect").empty());
    DeleteObject(bold);
    DeleteObject(normal);
}

namespace {
std::vector<std::string> g_log;
bool g_refuse = false;

class Holder : public CWnd {
protected:
    // The refusal flag goes straight into the result; a non-zero result refuses the change.
    afx_msg void OnChanging(NMHDR*, LRESULT* result) { *result = g_refuse; }
    afx_msg void OnChanged(NMHDR* header, LRESULT*)
    {
        auto* tv = reinterpret_cast<NMTREEVIEW*>(header);
        // The lParam values are the item data set in the test, so "changed 3 from 0" means Run B
        // selected with nothing selected before.
        g_log.push_back("changed " + std::to_string(tv->itemNew.lParam) + " from " + std::to_string(tv->itemOld.lParam));
    }
    afx_msg void OnDblClk(NMHDR*, LRESULT*) { g_log.push_back("dblclk"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Holder, CWnd)
ON_NOTIFY(TVN_SELCHANGING, 5, OnChanging)
ON_NOTIFY(TVN_SELCHANGED, 5, OnChanged)
ON_NOTIFY(NM_DBLCLK, 5, OnDblClk)
END_MESSAGE_MAP()
}  // namespace

TEST(TreeViewControl, WrapperDrivesTheWindow)
{
    TestSession session;
    g_log.clear();
    g_refuse = false;
    Holder holder;
    holder.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CTreeCtrl tree;
    // The id 5 matches the three ON_NOTIFY entries in Holder's map.
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(0, 0, 300, 200), &holder, 5));
    HTREEITEM runs = tree.InsertItem("Runs");
    HTREEITEM b = tree.InsertItem("Run B", runs);
    // TVI_FIRST puts Run A ahead of Run B, which was inserted first.
    HTREEITEM a = tree.InsertItem("Run A", runs, TVI_FIRST);
    HTREEITEM notes = tree.InsertItem("Notes");
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), runs);
    EXPECT_EQ(tree.GetNextSiblingItem(runs), notes);
    EXPECT_EQ(tree.GetChildItem(runs), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(b), runs);
    EXPECT_EQ(tree.GetParentItem(runs), nullptr);
    // Distinct data values let the change log name each item.
    const std::pair<HTREEITEM, DWORD_PTR> data[] = {{runs, 1}, {a, 2}, {b, 3}, {notes, 4}};
    for (auto [item, value] : data)
        EXPECT_TRUE(tree.SetItemData(item, value));
    EXPECT_EQ(tree.GetItemData(b), 3u);
    EXPECT_TRUE(tree.SetItemText(notes, std::string(300, 'n').c_str()));  // longer than the first buffer
    EXPECT_EQ(tree.GetItemText(notes).GetLength(), 300);
    EXPECT_EQ(tree.GetItemText(a), "Run A");
    EXPECT_TRUE(tree.SetItemState(b, TVIS_BOLD, TVIS_BOLD));
    // b is a leaf that was never expanded, so only the bold bit survives the mask.
    EXPECT_EQ(tree.GetItemState(b, TVIS_BOLD | TVIS_EXPANDED), TVIS_BOLD);

    // Selecting a hidden item opens its parent; the parent can refuse a change.
    EXPECT_TRUE(tree.SelectItem(b));
    EXPECT_EQ(tree.GetSelectedItem(), b);
    EXPECT_EQ(tree.GetItemState(runs, TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_EQ(tree.GetItemState(b, TVIS_SELECTED), TVIS_SELECTED);
    g_refuse = true;
    // A refused change makes SelectItem fail and adds no entry to the log.
    EXPECT_FALSE(tree.SelectItem(a));
    EXPECT_EQ(tree.GetSelectedItem(), b);
    g_refuse = false;

    // A click on a label selects through the mouse path; a double click reaches the parent.
    auto& recorder = session.RecordPaints(tree);
    session.Pump();
    std::vector<std::string> texts;
    for (const auto& op : recorder.Named("DrawText"))
        texts.push_back(op.text);
    // The painter draws every visible row, the 300-character text in full.
    EXPECT_EQ(texts, (std::vector<std::string>{"Runs", "Run A", "Run B", std::string(300, 'n')}));
    CRect label;
    // TRUE asks for the label's rectangle only, not the whole row.
    ASSERT_TRUE(tree.GetItemRect(a, &label, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(label.CenterPoint(), &flags), a);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
    session.Click(tree, label.CenterPoint());
    EXPECT_EQ(tree.GetSelectedItem(), a);
    session.DoubleClick(tree, label.CenterPoint());
    // The click moved the selection from Run B (3) to Run A (2), and the double click then reached
    // the parent without another selection change.
    EXPECT_EQ(g_log, (std::vector<std::string>{"changed 3 from 0", "changed 2 from 3", "dblclk"}));

    // Collapsing through the wrapper hides the children; deleting a parent takes them too.
    EXPECT_TRUE(tree.Expand(runs, TVE_COLLAPSE));
    // Collapsing hides the selected Run A, so the selection moves up to Runs.
    EXPECT_EQ(tree.GetSelectedItem(), runs);
    EXPECT_TRUE(tree.EnsureVisible(b));
    EXPECT_EQ(tree.GetItemState(runs, TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_TRUE(tree.DeleteItem(runs));
    EXPECT_EQ(tree.GetCount(), 1u);
    // Deleting Runs removes Run A and Run B as well, which leaves Notes and no selection.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    holder.DestroyWindow();
}

// Rows wider than the view get a horizontal scroll bar that moves every row sideways; when they
// fit again the bar goes.
TEST(TreeViewControl, WideRowsScrollSideways)
{
    TestSession session;
    CWnd holder;
    holder.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CTreeCtrl tree;
    // WS_BORDER makes the client area smaller than the 160-pixel window.
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(0, 0, 160, 120), &holder, 5));
    HTREEITEM runs = tree.InsertItem("Runs");
    // One short row fits the width, so no horizontal bar appears.
    EXPECT_FALSE(tree.GetStyle() & WS_HSCROLL);
    HTREEITEM wide = tree.InsertItem("Pro Stock – 2024-06-01 – Santa Pod Raceway – run 17 é ö °", runs);
    tree.Expand(runs, TVE_EXPAND);
    session.Pump();
    // The long child label no longer fits once Runs is expanded and the Pump has run, so the bar
    // appears.
    EXPECT_TRUE(tree.GetStyle() & WS_HSCROLL);
    CRect before, after, runsBefore;
    ASSERT_TRUE(tree.GetItemRect(wide, &before, TRUE));
    ASSERT_TRUE(tree.GetItemRect(runs, &runsBefore, TRUE));
    // SB_BOTTOM scrolls as far right as possible. Every row moves left, and the widest row's end
    // lands within a couple of pixels of the client's right edge.
    tree.SendMessage(WM_HSCROLL, SB_BOTTOM);
    session.Pump();
    ASSERT_TRUE(tree.GetItemRect(wide, &after, TRUE));
    EXPECT_LT(after.left, before.left);
    CRect client;
    tree.GetClientRect(&client);
    EXPECT_LE(after.right, client.right + 1) << "scrolled no further than the widest row's end";
    EXPECT_GE(after.right, client.right - 2) << "and that end in view";
    // Writes a picture of the holder only when the run asks for one.
    trov::test::SavePngWhenAsked(session, holder.GetSafeHwnd(), "tree_scrolled_sideways");

    tree.DeleteItem(wide);
    session.Pump();
    // With the wide row gone every row fits, so the bar is removed and the horizontal offset goes
    // back to zero.
    EXPECT_FALSE(tree.GetStyle() & WS_HSCROLL);
    ASSERT_TRUE(tree.GetItemRect(runs, &after, TRUE));
    EXPECT_EQ(after.left, runsBefore.left) << "back at the left edge";
    tree.DestroyWindow();
    holder.DestroyWindow();
}
