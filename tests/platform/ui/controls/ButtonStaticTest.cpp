// Buttons: the press machine and automatic checks as scripts; radio groups, notifications and the
// painters through real windows. Statics: click notification and text layout by style.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/ButtonModel.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CStatic.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::ButtonModel;
using trov::test::N;
using trov::test::RecordingSink;

// Drives ButtonModel directly through a RecordingSink instead of a window. Each case replays its
// script step by step and checks three things: the notices in order, the pushed bit after every
// step, and the final check state.
TEST(ButtonModel, PressScripts)
{
    // The button's rectangle in its own coordinates. Steps press at (10,10), which is inside it,
    // and 'o' moves to (200,10), which is past its 80-pixel width.
    constexpr RECT kButton{0, 0, 80, 20};
    struct Case {
        const char* name;
        DWORD style;
        const char* script;  // d down inside, o move outside, i move inside, u up where the pointer is, s space
        // Notice names as N() spells them, in the order the sink received them.
        std::vector<std::string> notices;
        // Holds one entry per script character, so its length must equal the script's length;
        // "doiou" has five entries.
        std::vector<UINT> pushedAfterEachStep;
        // The check state once the script ends. Two clicks on BS_AUTOCHECKBOX come back to
        // BST_UNCHECKED, while two on BS_AUTO3STATE end at BST_INDETERMINATE.
        UINT check;
    };
    const Case cases[] = {
        {"click", BS_PUSHBUTTON, "du", {N(BN_CLICKED)}, {BST_PUSHED, 0}, 0},
        {"pushed follows the pointer, release outside does nothing", BS_PUSHBUTTON, "doiou", {},
         {BST_PUSHED, 0, BST_PUSHED, 0, 0}, 0},
        {"left and came back", BS_PUSHBUTTON, "doiu", {N(BN_CLICKED)}, {BST_PUSHED, 0, BST_PUSHED, 0}, 0},
        {"automatic check box toggles", BS_AUTOCHECKBOX, "dudu", {N(BN_CLICKED), N(BN_CLICKED)},
         {BST_PUSHED, 0, BST_PUSHED, 0}, BST_UNCHECKED},
        {"automatic three-state cycles", BS_AUTO3STATE, "dudu", {N(BN_CLICKED), N(BN_CLICKED)},
         {BST_PUSHED, 0, BST_PUSHED, 0}, BST_INDETERMINATE},
        {"plain check box leaves its check to the parent", BS_CHECKBOX, "du", {N(BN_CLICKED)}, {BST_PUSHED, 0}, 0},
        {"space clicks", BS_AUTOCHECKBOX, "s", {N(BN_CLICKED)}, {0}, BST_CHECKED},
        {"a group box is never pressed", BS_GROUPBOX, "du", {}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so no press or check state carries over between cases.
        ButtonModel m;
        m.SetStyle(c.style);
        RecordingSink sink;
        // 'u' releases wherever the last 'd', 'o' or 'i' left the pointer, so at must persist
        // across steps. In "doiou" the release happens at (200,10), outside, and no BN_CLICKED is
        // sent.
        POINT at{10, 10};
        std::vector<UINT> pushed;
        for (const char* p = c.script; *p; ++p) {
            switch (*p) {
            case 'd': at = {10, 10}; m.ButtonDown(kButton, at, sink); break;
            case 'o': at = {200, 10}; m.MouseMove(kButton, at, sink); break;
            case 'i': at = {10, 10}; m.MouseMove(kButton, at, sink); break;
            case 'u': m.ButtonUp(kButton, at, sink); break;
            // Space is sent as a key down and a key up inside one step. The pushed bit recorded
            // after it is therefore already clear, which is why that case expects {0}.
            case 's': m.KeyDown(0x20, sink); m.KeyUp(0x20, sink); break;
            }
            // Masking with BST_PUSHED keeps only the pressed bit, so the check bits in State()
            // don't affect the comparison.
            pushed.push_back(m.State() & BST_PUSHED);
        }
        EXPECT_EQ(sink.Notices(), c.notices) << c.name;
        EXPECT_EQ(pushed, c.pushedAfterEachStep) << c.name;
        EXPECT_EQ(m.Check(), c.check) << c.name;
    }
}

namespace {

// Filled by Dialog's handlers. Form's constructor clears it, and the tests clear it again right
// before the steps they check.
std::vector<std::string> g_log;

// Parent window whose map turns three things into log entries: BN_CLICKED from id 1, STN_CLICKED
// from id 9, and every WM_DRAWITEM.
class Dialog : public CWnd {
protected:
    afx_msg void OnOk() { g_log.push_back("ok"); }
    afx_msg void OnLabel() { g_log.push_back("label"); }
    // Logs the owner-draw id, plus " pushed" when ODS_SELECTED is set, so a pressed paint can be
    // told apart from a released one.
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
    {
        g_log.push_back("draw " + std::to_string(id) + ((dis->itemState & ODS_SELECTED) ? " pushed" : ""));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Dialog, CWnd)
ON_BN_CLICKED(1, OnOk)
ON_CONTROL(STN_CLICKED, 9, OnLabel)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

struct Form {
    // Declared before the dialog, so the session is constructed first and destroyed last, after
    // ~Form has already destroyed the window.
    TestSession session;
    Dialog dialog;
    Form()
    {
        g_log.clear();
        // A visible, parentless, top-level 300x200 window at the origin that hosts the test
        // controls.
        dialog.CreateEx(0, AfxRegisterWndClass(0), "form", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    }
    ~Form() { dialog.DestroyWindow(); }
};

}  // namespace

TEST(Button, ClicksRadiosAndOwnerDraw)
{
    Form f;
    CButton ok, a, b, c, other, drawn;
    // Id 1 is the only button id the map's ON_BN_CLICKED listens to, so only clicks on OK log
    // "ok".
    ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 90, 30), &f.dialog, 1);
    // WS_GROUP on A starts the group A, B, C. WS_GROUP on D starts a second group, so checking D
    // cannot uncheck the first group.
    a.Create("A", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(10, 40, 90, 60), &f.dialog, 2);
    b.Create("B", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 60, 90, 80), &f.dialog, 3);
    c.Create("C", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 80, 90, 100), &f.dialog, 4);
    other.Create("D", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(10, 100, 90, 120), &f.dialog, 5);
    drawn.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(100, 10, 180, 30), &f.dialog, 6);
    // Pumps pending messages so creation and first paints finish before any input is sent.
    f.session.Pump();

    // Clears out what creation logged, such as the owner-draw button's first paint.
    g_log.clear();
    f.session.Click(ok, CPoint(5, 5));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "ok"), 1);

    other.SetCheck(BST_CHECKED);
    // A is clicked and then C. An automatic radio unchecks the rest of its own group, so A ends
    // unchecked while D, in the other group, stays checked.
    f.session.Click(a, CPoint(5, 5));
    f.session.Click(c, CPoint(5, 5));
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(c.GetCheck(), BST_CHECKED);
    EXPECT_EQ(other.GetCheck(), BST_CHECKED);  // another group

    f.session.Pump();
    g_log.clear();
    // Down and up are sent separately so the parent sees a pushed paint after the press and a
    // plain one after the release.
    f.session.MouseDown(drawn, CPoint(5, 5));
    f.session.MouseUp(drawn, CPoint(5, 5));
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw 6 pushed", "draw 6"}));

    // The default painter: a framed push button with its centred text.
    auto& recorder = f.session.RecordPaints(ok);
    ok.Invalidate();
    f.session.Pump();
    // ASSERT rather than EXPECT, so an empty list stops the test before index 0 is read.
    ASSERT_EQ(recorder.Named("DrawText").size(), 1u);
    EXPECT_EQ(recorder.Named("DrawText")[0].text, "OK");
    EXPECT_EQ(recorder.Named("DrawFrameControl").size(), 1u);
}

TEST(Static, NotifiesOnlyWhenAskedAndLaysOutByStyle)
{
    Form f;
    CStatic quiet, label;
    quiet.Create("quiet", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &f.dialog, 8);
    // Only this static has SS_NOTIFY, and its id 9 matches the ON_CONTROL entry. The click on
    // quiet must therefore leave nothing in the log.
    label.Create("&Label", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER, CRect(10, 40, 100, 60), &f.dialog, 9);
    f.session.Pump();
    f.session.Click(quiet, CPoint(5, 5));
    f.session.Click(label, CPoint(5, 5));
    EXPECT_EQ(g_log, std::vector<std::string>{"label"});

    auto& recorder = f.session.RecordPaints(label);
    label.Invalidate();
    f.session.Pump();
    auto texts = recorder.Named("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    // The '&' reaches DrawText unchanged; the recorder sees the raw caption.
    EXPECT_EQ(texts[0].text, "&Label");
    // The last recorded argument is the DrawText format. It is masked so other flags may be
    // present, but SS_CENTER must produce both DT_CENTER and DT_WORDBREAK.
    EXPECT_EQ(texts[0].args.back() & (DT_CENTER | DT_WORDBREAK), static_cast<LONG>(DT_CENTER | DT_WORDBREAK));
}
