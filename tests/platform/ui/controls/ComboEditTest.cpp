// A CBS_DROPDOWN combo: its edit field's notices as the combo's own, and a combo typed into, its
// list dropped from the keyboard onto the item the text names, and the choice copied back.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/ComboBoxModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::ComboBoxModel;
using trov::test::N;
using trov::test::RecordingSink;

// Feeds edit notification codes straight to ComboBoxModel. Each case checks which combo notices
// come out and whether the current selection survives.
TEST(ComboBoxModel, EditFieldNoticesBecomeTheCombosOwn)
{
    struct Case {
        const char* name;
        std::vector<UINT> editNotices;
        std::vector<std::string> notices;
        // The selection after the notices. Every case starts from item 2, so a value of -1 shows
        // that the notices cleared it.
        int cur;
    };
    // EN_UPDATE and EN_CHANGE become CBN_EDITUPDATE and CBN_EDITCHANGE and drop the selection. The
    // focus codes map one to one and keep it. EN_MAXTEXT produces no notice at all.
    const Case cases[] = {
        {"typing unselects the item", {EN_UPDATE, EN_CHANGE}, {N(CBN_EDITUPDATE), N(CBN_EDITCHANGE)}, -1},
        {"focus alone keeps it", {EN_SETFOCUS, EN_KILLFOCUS}, {N(CBN_SETFOCUS), N(CBN_KILLFOCUS)}, 2},
        {"the limit is the edit's business", {EN_MAXTEXT}, {}, 2},
    };
    for (const Case& c : cases) {
        ComboBoxModel m;
        m.SetCurSel(2);
        RecordingSink sink;
        for (UINT code : c.editNotices)
            m.EditNotice(code, sink);
        EXPECT_EQ(sink.Notices(), c.notices) << c.name;
        EXPECT_EQ(m.CurSel(), c.cur) << c.name;
    }
}

namespace {
// Each entry is a notice name, a space, and the combo's text at the moment the notice arrived.
std::vector<std::string> g_comboLog;

// Parent whose map routes every listed CBN_ notice from id 4, the combo, to Log.
class DropDownForm : public CWnd {
protected:
    afx_msg void OnEditUpdate() { Log("editupdate"); }
    afx_msg void OnEditChange() { Log("editchange"); }
    afx_msg void OnDropDown() { Log("dropdown"); }
    afx_msg void OnCloseUp() { Log("closeup"); }
    afx_msg void OnSelEndOk() { Log("selendok"); }
    afx_msg void OnSelEndCancel() { Log("selendcancel"); }
    afx_msg void OnSelChange() { Log("selchange"); }
    afx_msg void OnSetFocus() { Log("setfocus"); }
    afx_msg void OnKillFocus() { Log("killfocus"); }
    // With the text the combo shows at that moment.
    void Log(const char* what)
    {
        // 64 bytes is enough for every text these tests put into the combo; ::GetWindowText
        // truncates longer text to fit.
        char text[64];
        ::GetWindowText(::GetDlgItem(m_hWnd, 4), text, sizeof text);
        g_comboLog.push_back(std::string(what) + " " + text);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropDownForm, CWnd)
ON_CONTROL(CBN_EDITUPDATE, 4, OnEditUpdate)
ON_CONTROL(CBN_EDITCHANGE, 4, OnEditChange)
ON_CONTROL(CBN_DROPDOWN, 4, OnDropDown)
ON_CONTROL(CBN_CLOSEUP, 4, OnCloseUp)
ON_CONTROL(CBN_SELENDOK, 4, OnSelEndOk)
ON_CONTROL(CBN_SELENDCANCEL, 4, OnSelEndCancel)
ON_CONTROL(CBN_SELCHANGE, 4, OnSelChange)
ON_CONTROL(CBN_SETFOCUS, 4, OnSetFocus)
ON_CONTROL(CBN_KILLFOCUS, 4, OnKillFocus)
END_MESSAGE_MAP()

struct ComboFixture {
    // Declared first, so the session outlives the windows that ~ComboFixture destroys.
    TestSession session;
    DropDownForm form;
    CComboBox combo;
    CWnd other;
    // The combo's edit child, looked up after creation. The tests assert it is non-null before
    // using it.
    HWND edit = nullptr;
    // The default extra style gives the field horizontal scrolling and makes the combo a tab stop.
    // Passing 0 removes both, which the width test relies on.
    explicit ComboFixture(DWORD extraStyle = CBS_AUTOHSCROLL | WS_TABSTOP)
    {
        g_comboLog.clear();
        form.CreateEx(0, AfxRegisterWndClass(0), "f", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        // Id 4 matches every ON_CONTROL entry in DropDownForm's map.
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | extraStyle, CRect(10, 10, 160, 200), &form, 4);
        // The tests expect these items at indexes 0, 1 and 2 in this order.
        for (const char* t : {"Quarter", "Eighth", "Sixteenth"})
            combo.AddString(t);
        // A second tab stop after the combo. Moving focus here is what makes the combo send
        // CBN_KILLFOCUS.
        other.Create(WC_EDIT, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 100, 100, 120), &form, 5);
        // Child id 1001 is taken as the edit field. The first combo test confirms the result is
        // the combo's child.
        edit = ::GetDlgItem(combo, 1001);
    }
    ~ComboFixture() { form.DestroyWindow(); }
    // Reads through the combo; the tests compare this with the text typed into the edit.
    std::string Text() const
    {
        CString text;
        combo.GetWindowText(text);
        return std::string(text);
    }
};
}  // namespace

TEST(ComboBox, DropDownTypingNotifiesAndUnselects)
{
    ComboFixture f;
    ASSERT_NE(f.edit, nullptr);
    EXPECT_EQ(::GetParent(f.edit), f.combo.m_hWnd);
    // Choosing index 1 copies "Eighth" into the field.
    f.combo.SetCurSel(1);
    EXPECT_EQ(f.Text(), "Eighth");
    // Clicking the edit gives it focus, which the combo reports as CBN_SETFOCUS while the text is
    // still "Eighth".
    f.session.Click(f.edit, CPoint(2, 2));
    EXPECT_EQ(::GetFocus(), f.edit);
    // Selects the whole text (0 to -1) so the typed "X" replaces it.
    f.combo.SetEditSel(0, -1);
    f.session.Type("X");
    EXPECT_EQ(f.Text(), "X");
    // Typed text breaks the link to the list, so the selection falls to CB_ERR.
    EXPECT_EQ(f.combo.GetCurSel(), CB_ERR);
    // The edit's focus and change notices arrive as the combo's, with the new text.
    EXPECT_EQ(g_comboLog, (std::vector<std::string>{"setfocus Eighth", "editupdate X", "editchange X"}));

    // The limit and the selection of the edit through the combo.
    g_comboLog.clear();
    // A limit of three characters with "X" already present leaves room for two. Of "yzw" only "yz"
    // is accepted, and the caret ends at 3 with an empty selection, MAKELONG(3,3).
    f.combo.LimitText(3);
    f.session.Type("yzw");
    EXPECT_EQ(f.Text(), "Xyz");
    EXPECT_EQ(f.combo.GetEditSel(), MAKELONG(3, 3));
    // GetEditSel packs the start in the low word and the end in the high word.
    EXPECT_TRUE(f.combo.SetEditSel(1, 2));
    EXPECT_EQ(f.combo.GetEditSel(), MAKELONG(1, 2));

    // Focus moves to the other edit, so the last notice is the combo's kill focus, carrying the
    // final text.
    f.session.Click(f.other, CPoint(2, 2));
    EXPECT_EQ(g_comboLog.back(), "killfocus Xyz");
}

// Each case types into the field, drops the list with Alt+Down, moves one item down, and then
// closes with Enter or Escape.
TEST(ComboBox, DroppingFindsTheTypedItemAndChoosingFillsTheField)
{
    struct Case {
        const char* name;
        const char* typed;
        // "eighth" matches item 1 regardless of case. "Qu" matches Quarter as a prefix. "Z"
        // matches nothing, so the selection is -1.
        int matched;         // the selection once the list drops
        UINT closeKey;       // after one Down in the open list
        const char* text;    // the field afterwards
        int cur;
        // Enter logs selendok, closeup and selchange. Escape logs selendcancel and closeup and
        // leaves the typed text as it was.
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the exact item, then the next one", "eighth", 1, VK_RETURN, "Sixteenth", 2,
         {"dropdown eighth", "selendok Sixteenth", "closeup Sixteenth", "selchange Sixteenth"}},
        {"a prefix, cancelled", "Qu", 0, VK_ESCAPE, "Qu", 0, {"dropdown Qu", "selendcancel Qu", "closeup Qu"}},
        {"nothing matches", "Z", -1, VK_RETURN, "Quarter", 0,
         {"dropdown Z", "selendok Quarter", "closeup Quarter", "selchange Quarter"}},
    };
    for (const Case& c : cases) {
        ComboFixture f;
        f.session.Click(f.edit, CPoint(2, 2));
        f.session.Type(c.typed);
        g_comboLog.clear();
        f.session.Key(VK_DOWN, {false, false, true});  // Alt+Down drops the list
        ASSERT_TRUE(f.combo.GetDroppedState()) << c.name;
        EXPECT_EQ(f.combo.GetCurSel(), c.matched) << c.name;
        // One Down moves the highlight from the matched item: 1 to 2, 0 to 1, or -1 to 0. Enter
        // then copies the highlighted item into the field, while Escape restores selection 0 and
        // the text "Qu".
        f.session.Key(VK_DOWN);
        f.session.Key(c.closeKey);
        EXPECT_FALSE(f.combo.GetDroppedState()) << c.name;
        EXPECT_EQ(f.Text(), c.text) << c.name;
        EXPECT_EQ(f.combo.GetCurSel(), c.cur) << c.name;
        EXPECT_EQ(g_comboLog, c.log) << c.name;
        // The focus stays in the edit through the drop and the close.
        EXPECT_EQ(::GetFocus(), f.edit) << c.name;
    }
}

TEST(ComboBox, DropDownKeysAndTextMessages)
{
    ComboFixture f;
    f.session.Click(f.edit, CPoint(2, 2));
    // F4 opens and closes; arrows on the closed combo step through the items into the field.
    f.session.Key(0x73);
    EXPECT_TRUE(f.combo.GetDroppedState());
    f.session.Key(0x73);
    EXPECT_FALSE(f.combo.GetDroppedState());
    g_comboLog.clear();
    // With the list closed and nothing selected, the first Down selects item 0 and the second
    // selects item 1. Each sends CBN_SELCHANGE, and the field follows.
    f.session.Key(VK_DOWN);
    f.session.Key(VK_DOWN);
    EXPECT_EQ(f.Text(), "Eighth");
    EXPECT_EQ(g_comboLog, (std::vector<std::string>{"selchange Quarter", "selchange Eighth"}));

    // The text of the combo is the edit's; a text naming an item selects it.
    f.combo.SetWindowText("Sixteenth");
    // Text that equals an item's text selects that item. "Half" names no item, so the selection
    // becomes CB_ERR while the text is kept.
    EXPECT_EQ(f.combo.GetCurSel(), 2);
    f.combo.SetWindowText("Half");
    EXPECT_EQ(f.combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(f.combo.GetWindowTextLength(), 4);
    // 8 bytes hold "Half" and its terminator.
    char buffer[8];
    ::GetWindowText(f.edit, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Half");
    // The combo draws its frame and button; the field's text is the edit's to paint.
    auto& comboPaint = f.session.RecordPaints(f.combo);
    auto& editPaint = f.session.RecordPaints(f.edit);
    ::RedrawWindow(f.combo, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    f.session.Pump();
    EXPECT_FALSE(comboPaint.Ops().empty());
    // The combo paints no text itself; the field's text appears as a TextOut in the edit's
    // recorder.
    EXPECT_TRUE(comboPaint.Named("DrawText").empty());
    auto texts = editPaint.Named("TextOut");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Half");
    // Emptying the list also empties the field.
    f.combo.ResetContent();
    EXPECT_EQ(f.Text(), "");
}

TEST(ComboBox, WithoutAutoHScrollTheFieldTakesOnlyWhatFits)
{
    // Passing 0 drops CBS_AUTOHSCROLL, so the edit accepts only the characters that fit its width.
    // Of 60 'W's, some but not all get in.
    ComboFixture f(0);
    f.session.Click(f.edit, CPoint(2, 2));
    f.session.Type(std::string(60, 'W'));
    EXPECT_LT(f.Text().size(), 60u);
    EXPECT_FALSE(f.Text().empty());
}

TEST(ComboBox, DropDownTakesTheFocusIntoItsFieldAndKeepsItsPlaceInTheTabOrder)
{
    ComboFixture f;
    // "Quarter" has seven characters, so when focus selects the whole text the selection reads
    // MAKELONG(0,7).
    f.combo.SetWindowText("Quarter");
    ::SetFocus(f.other);
    // Cleared after focus moved to other, so the log starts with the combo's own setfocus.
    g_comboLog.clear();
    ::SetFocus(f.combo);
    EXPECT_EQ(::GetFocus(), f.edit);
    EXPECT_EQ(f.combo.GetEditSel(), MAKELONG(0, 7));  // ready to be typed over
    // The tab order runs from the edit to other, and from other back to the combo's window, so the
    // combo keeps a single place in the order.
    EXPECT_EQ(GetNextDlgTabItem(f.form, f.edit, FALSE), f.other.m_hWnd);
    EXPECT_EQ(GetNextDlgTabItem(f.form, f.other, FALSE), f.combo.m_hWnd);

    // The drop button opens the list and leaves the focus where it is.
    CRect client;
    f.combo.GetClientRect(&client);
    // A point 4 pixels inside the client's right edge at mid-height, where the drop button is.
    f.session.Click(f.combo, CPoint(client.right - 4, client.Height() / 2));
    EXPECT_TRUE(f.combo.GetDroppedState());
    EXPECT_EQ(::GetFocus(), f.edit);
    EXPECT_EQ(g_comboLog, (std::vector<std::string>{"setfocus Quarter", "dropdown Quarter"}));
    // A click on an item chooses it into the field.
    HWND list = ::GetCapture();
    ASSERT_NE(list, nullptr);
    // Rows are taken to start at the list's top, each as tall as item 0. Two rows down plus 2
    // pixels lands inside the third row, index 2, "Sixteenth".
    CPoint third(10, f.combo.GetItemHeight(0) * 2 + 2);
    f.session.MouseMove(list, third);
    f.session.MouseDown(list, third);
    f.session.MouseUp(list, third);
    EXPECT_FALSE(f.combo.GetDroppedState());
    EXPECT_EQ(f.Text(), "Sixteenth");
    EXPECT_EQ(f.combo.GetCurSel(), 2);
    EXPECT_EQ(::GetFocus(), f.edit);
}
