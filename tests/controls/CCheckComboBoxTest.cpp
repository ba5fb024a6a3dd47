// The check combo box: its entry data, the joined text in the user's list separator, and checks
// flipped in the open list by a click or Space while the list stays open.

#include <gtest/gtest.h>

#include "controls/CCheckComboBox.h"
#include "platform/display/TestSession.h"
#include "platform/ui/Input.h"
#include "tests/controls/ListFixture.h"
#include "tests/support/CommaDecimalLocale.h"
#include "tests/support/ScopedEnv.h"

namespace {

constexpr UINT kComboId = 9;

class ComboParent : public CWnd {
public:
    int selectionChanges = 0;

protected:
    afx_msg void OnSelectionChange() { ++selectionChanges; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ComboParent, CWnd)
ON_CONTROL(CBN_SELCHANGE, kComboId, OnSelectionChange)
END_MESSAGE_MAP()

struct ComboFixture {
    platform::headless::TestSession session;
    ComboParent parent;
    CCheckComboBox combo;

    // Made by Create, or as a dialog template makes it (style 0x323) and then taken over.
    explicit ComboFixture(bool fromTemplate = false)
    {
        parent.CreateEx(0, AfxRegisterWndClass(0), "criteria", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 260, 200, nullptr,
                        nullptr);
        if (fromTemplate) {
            HWND control = CreateWindowEx(0, WC_COMBOBOX, nullptr, WS_CHILD | WS_VISIBLE | 0x323, 10, 10,
                                          200, 150, parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kComboId)),
                                          nullptr, nullptr);
            combo.SubclassWindow(control);
        } else {
            combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 160), &parent, kComboId);
        }
        for (const char* text : {"Alpha", "Bravo", "Charlie"})
            combo.AddString(text);
        session.Pump();
    }
    ~ComboFixture() { parent.DestroyWindow(); }

    CString Text() const
    {
        CString text;
        combo.GetWindowText(text);
        return text;
    }
};

}  // namespace

TEST(CCheckComboBox, EntryDataHoldsTheCheckAndTheValue)
{
    ComboFixture f;
    EXPECT_EQ(f.combo.GetStyle() & 0x3FF, 0x223u);
    f.combo.SetCheck(1, TRUE);
    EXPECT_NE(f.combo.SetItemValue(1, 5), CB_ERR);
    EXPECT_EQ(f.combo.CComboBox::GetItemData(1), 11u);
    EXPECT_EQ(f.combo.GetItemValue(1), 5u);
    EXPECT_TRUE(f.combo.GetCheck(1));
    f.combo.SetCheck(1, FALSE);
    EXPECT_EQ(f.combo.CComboBox::GetItemData(1), 10u);
    EXPECT_EQ(f.combo.GetItemValue(1), 5u);
    // An entry that does not exist: refused, unchecked and without a value.
    EXPECT_EQ(f.combo.SetCheck(3, TRUE), CB_ERR);
    EXPECT_EQ(f.combo.SetItemValue(-1, 2), CB_ERR);
    EXPECT_FALSE(f.combo.GetCheck(3));
    EXPECT_EQ(f.combo.GetItemValue(3), static_cast<DWORD>(CB_ERR));
}

TEST(CCheckComboBox, TheTextJoinsTheCheckedEntriesWithTheListSeparator)
{
    ComboFixture f;
    EXPECT_EQ(f.Text(), CString(""));
    {
        trov::test::ScopedEnv numbers("LC_ALL", "C");
        f.combo.SetCheck(0, TRUE);
        f.combo.SetCheck(2, TRUE);
        EXPECT_EQ(f.Text(), CString("Alpha, Charlie"));
        EXPECT_EQ(f.combo.GetWindowTextLength(), 14);
        // A short buffer gets what fits, and the answer says how much that is.
        char shortBuffer[4] = "???";
        EXPECT_EQ(f.combo.SendMessage(WM_GETTEXT, sizeof shortBuffer, reinterpret_cast<LPARAM>(shortBuffer)), 3);
        EXPECT_STREQ(shortBuffer, "Alp");
        f.combo.CheckAll(FALSE);
        EXPECT_EQ(f.Text(), CString(""));
    }
    trov::test::CommaDecimalLocale comma;
    if (!comma.Ready())
        GTEST_SKIP() << "localedef could not make a locale with a decimal comma";
    f.combo.CheckAll(TRUE);
    EXPECT_EQ(f.Text(), CString("Alpha; Bravo; Charlie"));
}

TEST(CCheckComboBox, TheOpenListFlipsChecksAndStaysOpen)
{
    for (bool fromTemplate : {false, true}) {
        SCOPED_TRACE(fromTemplate ? "from a template" : "created");
        trov::test::ScopedEnv numbers("LC_ALL", "C");
        ComboFixture f(fromTemplate);
        f.combo.SetCheck(0, TRUE);
        f.session.Click(f.combo, CPoint(20, 8));
        ASSERT_TRUE(f.combo.GetDroppedState());
        CRect field;
        f.combo.GetWindowRect(&field);
        int itemHeight = f.combo.GetItemHeight(0);
        CPoint second(field.left + 30, field.bottom + 1 + itemHeight + itemHeight / 2);
        HWND list = WindowFromPoint(second);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list, f.combo.m_hWnd);
        trov::test::SavePngWhenAsked(f.session, list, fromTemplate ? "checkcombo-list-template" : "checkcombo-list");

        CPoint inList = second;
        ScreenToClient(list, &inList);
        f.session.Click(list, inList);
        EXPECT_TRUE(f.combo.GetCheck(1));
        EXPECT_TRUE(f.combo.GetDroppedState());
        EXPECT_EQ(f.parent.selectionChanges, 1);
        // The list never hands a selection to the combo.
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), -1);

        // Space flips the highlighted entry, here the third.
        f.session.Key(VK_DOWN);
        f.session.Type(" ");
        EXPECT_TRUE(f.combo.GetCheck(2));
        EXPECT_TRUE(f.combo.GetDroppedState());
        EXPECT_EQ(f.parent.selectionChanges, 2);

        // Closed, the field shows the joined text, never one entry.
        f.session.Key(VK_RETURN);
        EXPECT_FALSE(f.combo.GetDroppedState());
        EXPECT_EQ(f.combo.GetCurSel(), -1);
        auto& recorder = f.session.RecordPaints(f.combo);
        f.combo.Invalidate();
        f.session.Pump();
        trov::test::SavePngWhenAsked(f.session, f.parent, "checkcombo-closed");
        std::vector<std::string> texts;
        for (const auto& op : recorder.Named("DrawText"))
            texts.push_back(op.text);
        EXPECT_EQ(texts, (std::vector<std::string>{" Alpha, Bravo, Charlie"}));
    }
}
