// The drop-down list popup: its layout, keys, hover, scrolling and what its owner hears.

#include <gtest/gtest.h>

#include "app/ProgramGlobals.h"
#include "controls/CXComboList.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"
#include "tests/controls/ListFixture.h"

namespace {

using Log = std::vector<std::string>;

// Records which of the popup's four registered messages arrive, by short name and in order; each
// handler returns 0.
class OwnerWindow : public CWnd {
public:
    Log heard;

protected:
    afx_msg LRESULT OnReturn(WPARAM, LPARAM) { return heard.push_back("return"), 0; }
    afx_msg LRESULT OnEscape(WPARAM, LPARAM) { return heard.push_back("escape"), 0; }
    afx_msg LRESULT OnKey(WPARAM, LPARAM) { return heard.push_back("key"), 0; }
    afx_msg LRESULT OnButtonUp(WPARAM, LPARAM) { return heard.push_back("up"), 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OwnerWindow, CWnd)
ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_VK_RETURN, OnReturn)
ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_VK_ESCAPE, OnEscape)
ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_KEYDOWN, OnKey)
ON_REGISTERED_MESSAGE(WM_XCOMBOLIST_LBUTTONUP, OnButtonUp)
END_MESSAGE_MAP()

const char* const kFruit[] = {"Apple", "Banana", "Cherry", "Date", "Elder", "Fig", "Grape", "Apricot", "Kiwi", "Lime",
                              "Mango", "Nut", "Olive", "Peach", "Quince", "Raisin", "Sloe", "Tangerine", "Ugli", "Vine"};

// Builds the popup over an owner window with twenty items and activates it. With withOwner false
// the popup gets nullptr, though the owner window is still created and can still take the focus.
struct PopupFixture {
    platform::headless::TestSession session;
    CWinApp app{"popup"};  // keys and releases are seen in pre-translation, the application's
    OwnerWindow owner;
    CXComboList popup;

    explicit PopupFixture(bool withOwner = true) : popup(withOwner ? &owner : nullptr)
    {
        owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                       nullptr);
        // 120 pixels high, rows of 16: seven rows.
        popup.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 100, 50, 150, 120, owner, nullptr);
        popup.m_ListBox.SetItemHeight(0, 16);
        for (const char* fruit : kFruit)
            popup.m_ListBox.AddString(fruit);
        // The first activation lays the popup out and gives the list the focus, as the first test
        // checks.
        popup.Activate();
        session.Pump();
        // Cleared so each test sees only what its own steps send.
        owner.heard.clear();
    }
    ~PopupFixture()
    {
        // The popup goes first, while its owner still exists.
        popup.DestroyWindow();
        owner.DestroyWindow();
    }
};

}  // namespace

TEST(CXComboList, TheFirstActivationLaysThePopupOut)
{
    PopupFixture f;
    CRect window;
    f.popup.GetWindowRect(&window);
    // The height shrinks from 120 to seven rows plus 4: 7 * 16 + 4 = 116. The width stays 150.
    EXPECT_EQ(window, CRect(100, 50, 250, 50 + 7 * 16 + 4));
    CRect list;
    f.popup.m_ListBox.GetWindowRect(&list);
    f.popup.ScreenToClient(&list);
    // The list sits 1 pixel in from the left and top and leaves the right 11 pixels, 139 to 150,
    // for the scroll bar.
    EXPECT_EQ(list, CRect(1, 1, 150 - 11, 1 + 7 * 16));
    CScrollBar* bar = f.popup.GetScrollBarCtrl(SB_VERT);
    CRect barRect;
    bar->GetWindowRect(&barRect);
    f.popup.ScreenToClient(&barRect);
    EXPECT_EQ(barRect, CRect(139, 1, 150, 1 + 7 * 16));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    f.popup.GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(info.nMax, 20);
    EXPECT_EQ(info.nPage, 7u);
    EXPECT_EQ(GetFocus(), f.popup.m_ListBox.m_hWnd);
    f.popup.m_ListBox.SetCurSel(2);
    f.session.Pump();
    trov::test::SavePngWhenAsked(f.session, f.popup, "xcombolist");
    // A later activation only gives the list the focus.
    f.popup.MoveWindow(100, 50, 150, 300);
    // The window, moved to a height of 300, keeps that height, so a second activation does not lay
    // it out again.
    f.popup.Activate();
    f.popup.GetWindowRect(&window);
    EXPECT_EQ(window.Height(), 300);
}

TEST(CXComboList, KeysMoveTheBarAndTellTheOwner)
{
    struct Case {
        int selection;
        UINT key;
        int position;  // the bar's position after the key (3: left as it was; at most 20 - 7 + 1 with a page of 7)
        Log heard;
    };
    // A page key moves the bar 6 rows here (10 to 4, 8 to 14), clamped at 0 and 14, and END from 5
    // also lands on 14. A letter moves to the next item starting with it and wraps: 'A' from 0
    // finds Apricot at 7, and from 7 it wraps to Apple at 0. 'Z' matches nothing, so the bar stays
    // and the owner hears nothing. RETURN and ESCAPE leave the bar alone and send their own
    // message instead of "key".
    const Case cases[] = {
        {5, VK_DOWN, 6, {"key"}},   {5, VK_UP, 4, {"key"}},   {10, VK_PRIOR, 4, {"key"}},
        {2, VK_PRIOR, 0, {"key"}},  {8, VK_NEXT, 14, {"key"}}, {5, VK_END, 14, {"key"}},
        {5, VK_HOME, 0, {"key"}},   {0, 'C', 2, {"key"}},     {0, 'A', 7, {"key"}},
        {7, 'A', 0, {"key"}},       {-1, 'B', 1, {"key"}},    {5, 'Z', 3, {}},
        {5, VK_RETURN, 3, {"return"}}, {5, VK_ESCAPE, 3, {"escape"}},
    };
    for (const Case& c : cases) {
        // A fresh popup for each case, so no state carries from one key to the next.
        PopupFixture f;
        f.popup.m_ListBox.SetCurSel(c.selection);
        // The bar starts at 3, so an unchanged position can be told apart from one the key set.
        f.popup.SetScrollPos(SB_VERT, 3);
        f.session.Key(c.key);
        EXPECT_EQ(f.popup.GetScrollPos(SB_VERT), c.position) << c.selection << " key " << c.key;
        EXPECT_EQ(f.owner.heard, c.heard) << c.selection << " key " << c.key;
    }
}

TEST(CXComboList, TheSelectionFollowsTheMouseAndTheBarFollowsTheList)
{
    PopupFixture f;
    // y = 3 * 16 + 8 = 56 is the middle of row 3, and the selection is checked after 80 ms of
    // hovering.
    f.session.MouseMove(f.popup.m_ListBox, CPoint(20, 3 * 16 + 8));
    f.session.Advance(80);
    EXPECT_EQ(f.popup.m_ListBox.GetCurSel(), 3);
    f.popup.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    f.popup.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    // A line down and then a page of seven give 0 + 1 + 7 = 8, and the list's top row and the bar
    // agree.
    EXPECT_EQ(f.popup.m_ListBox.GetTopIndex(), 8);
    EXPECT_EQ(f.popup.GetScrollPos(SB_VERT), 8);
    f.popup.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(f.popup.GetScrollPos(SB_VERT), 14);  // the last page shows the last rows
    f.popup.SendMessage(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(f.popup.GetScrollPos(SB_VERT), 14);
    // SB_THUMBTRACK takes its position, 2, from the high word of wParam.
    f.popup.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2));
    EXPECT_EQ(f.popup.GetScrollPos(SB_VERT), 2);
}

TEST(CXComboList, ClicksAndTheThirdFocusLossReachTheOwner)
{
    PopupFixture f;
    // Row 0 of the list: one click gives one "up".
    f.session.Click(f.popup.m_ListBox, CPoint(20, 8));
    EXPECT_EQ(f.owner.heard, (Log{"up"}));
    f.owner.heard.clear();
    // A second apart, so the next press is not a double click.
    f.session.Advance(1000);
    f.session.Click(f.popup, CPoint(0, 0));  // the popup's own edge: the press and the release
    EXPECT_EQ(f.owner.heard, (Log{"up", "up"}));
    f.owner.heard.clear();
    // The first loss came with the first activation, which gave the list the focus.
    SetFocus(f.popup);
    SetFocus(f.owner);
    EXPECT_EQ(f.owner.heard, Log{}) << "the second loss";
    SetFocus(f.popup);
    SetFocus(f.owner);
    EXPECT_EQ(f.owner.heard, Log{"escape"}) << "the third loss";
    SetFocus(f.popup);
    SetFocus(f.owner);
    EXPECT_EQ(f.owner.heard, (Log{"escape", "escape"})) << "every loss after it";
}

TEST(CXComboList, WithoutAnOwnerNothingIsSent)
{
    // The popup is built with no owner, so the keys, the click and three focus losses (enough for
    // an escape) reach nobody.
    PopupFixture f(false);
    f.session.Key(VK_DOWN);
    f.session.Key(VK_RETURN);
    f.session.Click(f.popup.m_ListBox, CPoint(20, 8));
    for (int loss = 0; loss < 3; ++loss) {
        SetFocus(f.popup);
        SetFocus(f.owner);
    }
    EXPECT_TRUE(f.owner.heard.empty());
}
