// List boxes and combo boxes: the models' scripts, and a combo whose real drop list opens, asks
// for colours and hands back the choice.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CListBox.h"
#include "platform/ui/controls/ComboBoxModel.h"
#include "platform/ui/controls/ListBoxModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::ComboBoxModel;
using platform::ui::ListBoxModel;
using trov::test::N;
using trov::test::RecordingSink;

TEST(ListBoxModel, SortedItemsFindAndSelectionScripts)
{
    ListBoxModel m;
    m.SetSorted(true);
    // Sorting ignores case: "Alpha" comes first though capitalised, giving Alpha, bravo, charlie,
    // delta, echo, foxtrot.
    for (const char* t : {"delta", "Alpha", "charlie", "bravo", "echo", "foxtrot"})
        m.Add(t);
    EXPECT_EQ(m.At(0)->text, "Alpha");
    EXPECT_EQ(m.At(2)->text, "charlie");
    // The last argument asks for an exact match; otherwise the text is a case-blind prefix. From
    // -1 the search covers the whole list; from 3 it runs past the end and wraps to "Alpha" at 0.
    EXPECT_EQ(m.Find("CH", -1, false), 2);
    EXPECT_EQ(m.Find("a", 3, false), 0);  // wraps past the end
    EXPECT_EQ(m.Find("echo", -1, true), 4);
    EXPECT_EQ(m.Find("ech", -1, true), -1);
    m.SetView(10, 40);  // four rows show

    // Rows are 10 high from the top: y 25 is row 2 and y 35 row 3; y 45 is below the view, so row
    // 4 scrolls in and is selected. Down then selects 5 and scrolls the top to 2, where the double
    // click at y 5 names row 2.
    RecordingSink sink;
    m.ButtonDown({5, 25}, sink);   // row 2
    m.MouseMove({5, 35}, sink);    // row 3
    m.MouseMove({5, 45}, sink);    // below: the next row scrolls in
    m.ButtonUp(sink);
    m.KeyDown(0x28, sink);         // down
    m.DoubleClick({5, 5}, sink);
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(LBN_SELCHANGE, 2), N(LBN_SELCHANGE, 3), N(LBN_SELCHANGE, 4),
                                                        N(LBN_SELCHANGE, 5), N(LBN_DBLCLK, 2)}));
    EXPECT_EQ(m.TopIndex(), 2);
    EXPECT_TRUE(m.Delete(5));
    // Deleting item 5, where the last LBN_SELCHANGE left the selection, leaves none.
    EXPECT_EQ(m.CurSel(), -1);
}

TEST(ComboBoxModel, OpeningAndClosing)
{
    struct Case {
        const char* name;
        bool chosen;
        // listSel is the row the drop list ends on; chosen tells whether it was accepted.
        int listSel;
        std::vector<std::string> notices;
        int cur;
    };
    // CBN_SELCHANGE follows CBN_CLOSEUP only when the accepted row differs from the current 1; a
    // cancel keeps 1 and sends CBN_SELENDCANCEL instead.
    const Case cases[] = {
        {"a new item", true, 2,
         {N(CBN_DROPDOWN), N(CBN_SELENDOK), N(CBN_CLOSEUP), N(CBN_SELCHANGE)}, 2},
        {"the same item", true, 1, {N(CBN_DROPDOWN), N(CBN_SELENDOK), N(CBN_CLOSEUP)}, 1},
        {"cancelled", false, 3, {N(CBN_DROPDOWN), N(CBN_SELENDCANCEL), N(CBN_CLOSEUP)}, 1},
    };
    for (const Case& c : cases) {
        ComboBoxModel m;
        m.SetCurSel(1);
        RecordingSink sink;
        m.Open(sink);
        EXPECT_TRUE(m.Dropped());
        m.Close(c.chosen, c.listSel, sink);
        EXPECT_EQ(sink.Notices(), c.notices) << c.name;
        EXPECT_EQ(m.CurSel(), c.cur) << c.name;
    }
    ComboBoxModel m;
    RecordingSink sink;
    // With 3 passed alongside each key, Down from no selection gives 0, End gives 2, and a second
    // End changes nothing and sends nothing.
    m.Key(0x28, 3, sink);
    m.Key(0x23, 3, sink);
    m.Key(0x23, 3, sink);  // already at the end: nothing
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(CBN_SELCHANGE), N(CBN_SELCHANGE)}));
    EXPECT_EQ(m.CurSel(), 2);
}

namespace {
// Form's handlers append here; each test that reads the log clears it first.
std::vector<std::string> g_log;
// Returned for every list-box colour request; set by the combo test before the list opens.
HBRUSH g_listBrush = nullptr;

// The log without the colour requests (each paint asks again), and whether one came.
std::vector<std::string> Events(bool* askedForColours = nullptr)
{
    std::vector<std::string> out;
    // rfind at 0 is a starts-with test: entries beginning "colors" are dropped, and one from the
    // ComboLBox class sets the flag.
    for (const auto& e : g_log)
        if (e.rfind("colors", 0) != 0)
            out.push_back(e);
        else if (askedForColours && e == "colors ComboLBox")
            *askedForColours = true;
    return out;
}

class Form : public CWnd {
protected:
    afx_msg void OnDropDown() { g_log.push_back("dropdown"); }
    afx_msg void OnSelEndOk() { g_log.push_back("selendok"); }
    afx_msg void OnCloseUp() { g_log.push_back("closeup"); }
    afx_msg void OnSelChange() { g_log.push_back("selchange"); }
    afx_msg void OnListChange() { g_log.push_back("list selchange"); }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd* wnd, UINT kind)
    {
        // Only list-box colour requests are logged, under the asking window's class name; the
        // others return nullptr.
        if (kind == 2 /* CTLCOLOR_LISTBOX */) {
            char name[32];
            GetClassName(wnd->m_hWnd, name, sizeof name);
            g_log.push_back(std::string("colors ") + name);
            return g_listBrush;
        }
        return nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

// ID 4 is the combo and 5 the list box.
BEGIN_MESSAGE_MAP(Form, CWnd)
ON_CONTROL(CBN_DROPDOWN, 4, OnDropDown)
ON_CONTROL(CBN_SELENDOK, 4, OnSelEndOk)
ON_CONTROL(CBN_CLOSEUP, 4, OnCloseUp)
ON_CONTROL(CBN_SELCHANGE, 4, OnSelChange)
ON_CONTROL(LBN_SELCHANGE, 5, OnListChange)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
}  // namespace

TEST(ComboBox, TheDropListOpensAsksForColoursAndHandsBackTheChoice)
{
    TestSession session;
    g_log.clear();
    g_listBrush = GetSysColorBrush(COLOR_INFOBK);
    Form form;
    form.CreateEx(0, AfxRegisterWndClass(0), "f", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CComboBox combo;
    // CBS_SORT orders the strings First, Second, Third, so index 1, which gets 42, is "Second" and
    // index 0 is "First".
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 10, 160, 200), &form, 4));
    for (const char* t : {"Second", "First", "Third"})
        combo.AddString(t);
    combo.SetItemData(1, 42);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.SetCurSel(0);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("First"));
    CRect field;
    combo.GetWindowRect(&field);
    EXPECT_LT(field.Height(), 40);  // the field only; the list drops below
    session.Pump();
    EXPECT_TRUE(g_log.empty());  // SetCurSel tells nobody

    session.Click(combo, CPoint(20, 5));
    ASSERT_TRUE(combo.GetDroppedState());
    // The open drop list holds the mouse capture, which is how the test finds its window.
    HWND list = GetCapture();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    session.Pump();
    int itemHeight = combo.GetItemHeight(0);
    // A point two pixels into row 1 hovers, presses and releases there, choosing "Second".
    session.MouseMove(list, CPoint(10, itemHeight * 1 + 2));
    session.MouseDown(list, CPoint(10, itemHeight * 1 + 2));
    session.MouseUp(list, CPoint(10, itemHeight * 1 + 2));
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetItemData(1), 42u);
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_EQ(text, CString("Second"));
    bool asked = false;
    EXPECT_EQ(Events(&asked), (std::vector<std::string>{"dropdown", "selendok", "closeup", "selchange"}));
    EXPECT_TRUE(asked);  // the drop list asked its combo, which asked the form

    // A press outside the open list closes it unchanged.
    g_log.clear();
    // ShowDropDown opens the list again; (-50, -50) in its coordinates is outside it.
    combo.ShowDropDown(TRUE);
    session.MouseDown(list, CPoint(-50, -50));
    EXPECT_FALSE(combo.GetDroppedState());
    // Form maps no CBN_SELENDCANCEL, so only the drop and close show in the log.
    EXPECT_EQ(Events(), (std::vector<std::string>{"dropdown", "closeup"}));
    form.DestroyWindow();
    // Destroying the form destroys the drop list window too.
    EXPECT_FALSE(IsWindow(list));
}

TEST(ComboBox, AMoveKeepsTheFieldAndSizesTheDropList)
{
    TestSession session;
    Form form;
    form.CreateEx(0, AfxRegisterWndClass(0), "f", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), &form, 4));
    EXPECT_FALSE(combo.GetStyle() & WS_VSCROLL);  // the list's, not the field's
    CRect field;
    combo.GetWindowRect(&field);
    // The height of 125 goes to the drop list, not the field.
    combo.MoveWindow(10, 10, 150, 125);
    CRect moved, dropped;
    combo.GetWindowRect(&moved);
    EXPECT_EQ(moved.Height(), field.Height());
    EXPECT_EQ(moved.Width(), 150);
    combo.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), 125);
    form.DestroyWindow();
}

TEST(ListBox, NotifiesWithLbsNotifyAndPaintsTheRowsThatShow)
{
    TestSession session;
    g_log.clear();
    Form form;
    form.CreateEx(0, AfxRegisterWndClass(0), "f", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 160, 60), &form, 5));
    for (int i = 0; i < 20; ++i)
        box.AddString(("item " + std::to_string(i)).c_str());
    auto& recorder = session.RecordPaints(box);
    session.Pump();
    // The box is 50 pixels high, so this many whole rows show; one partial row more may paint.
    int shown = 50 / box.GetItemHeight(0);
    EXPECT_LE(static_cast<int>(recorder.Named("DrawText").size()), shown + 1);
    // Twenty items overflow the box, so it has a vertical bar though none was asked for.
    EXPECT_TRUE(box.GetStyle() & WS_VSCROLL);
    // With LBS_NOTIFY, the click on row 1 sends LBN_SELCHANGE to the form.
    session.Click(box, CPoint(5, box.GetItemHeight(0) + 2));
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(Events(), std::vector<std::string>{"list selchange"});
    CString text;
    box.GetText(1, text);
    EXPECT_EQ(text, CString("item 1"));
    form.DestroyWindow();
}
