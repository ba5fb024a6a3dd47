// The edit control: typing, limits, selection, clipboard and styles as scripts; a window typed
// into through the session.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/EditModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::EditModel;
using trov::test::N;
using trov::test::RecordingSink;

TEST(EditModel, TypingScripts)
{
    struct Case {
        const char* name;
        DWORD style;
        int limit;
        const char* start;
        std::string keys;  // text typed; \x01 = shift+home, \x02 = ctrl+C, \x03 = ctrl+V, \x04 = left, \x05 = delete
        std::string text;
        int changes;
        int maxText;
    };
    const Case cases[] = {
        {"typing", ES_AUTOHSCROLL, 0, "", "abc", "abc", 3, 0},
        {"backspace", 0, 0, "", "abx\b", "ab", 4, 0},
        {"the limit refuses and says so", 0, 3, "", "abcd", "abc", 3, 1},
        {"read-only takes nothing", ES_READONLY, 0, "keep", "x\b", "keep", 0, 0},
        {"numbers only", ES_NUMBER, 0, "", "1a2", "12", 2, 0},
        {"upper case", ES_UPPERCASE, 0, "", "ab", "AB", 2, 0},
        {"select to the start, copy, paste twice", 0, 0, "xy", "\x01\x02\x03\x03", "xyxy", 2, 0},
        {"delete after moving left", 0, 0, "ab", "\x04\x05", "a", 1, 0},
        {"a character of two bytes goes at once", 0, 0, "a\xC3\xA9", "\b", "a", 1, 0},
    };
    for (const Case& c : cases) {
        EditModel m;
        m.SetStyle(c.style);
        if (c.limit)
            m.SetLimit(c.limit);
        m.SetText(c.start);
        m.SetSel(static_cast<int>(std::string(c.start).size()), -1);
        RecordingSink sink;
        for (char k : c.keys) {
            switch (k) {
            case '\x01': m.KeyDown(0x24, true, false, sink); break;
            case '\x02': m.KeyDown('C', false, true, sink); break;
            case '\x03': m.KeyDown('V', false, true, sink); break;
            case '\x04': m.KeyDown(0x25, false, false, sink); break;
            case '\x05': m.KeyDown(0x2E, false, false, sink); break;
            default: m.Char(static_cast<unsigned char>(k), sink);
            }
        }
        EXPECT_EQ(m.Text(), c.text) << c.name;
        auto notices = sink.Notices();
        EXPECT_EQ(std::count(notices.begin(), notices.end(), N(EN_CHANGE)), c.changes) << c.name;
        EXPECT_EQ(std::count(notices.begin(), notices.end(), N(EN_MAXTEXT)), c.maxText) << c.name;
    }
}

TEST(EditModel, LinesAndPastingIntoOneLine)
{
    EditModel single;
    RecordingSink sink;
    single.ReplaceSel("first\r\nsecond", sink);
    EXPECT_EQ(single.Text(), "first");
    EditModel multi;
    multi.SetStyle(ES_MULTILINE | ES_WANTRETURN);
    multi.ReplaceSel("one\r\ntwo\r\nthree", sink);
    EXPECT_EQ(multi.LineCount(), 3);
    EXPECT_EQ(multi.LineIndex(2), 10);
    EXPECT_EQ(multi.LineLength(5), 3);
    EXPECT_EQ(multi.LineFromChar(11), 2);
    EXPECT_EQ(multi.LineIndex(3), -1);
    multi.Char('\r', sink);
    EXPECT_EQ(multi.LineCount(), 4);
    // A narrow single line scrolls to keep the caret in view.
    EditModel scrolled;
    scrolled.SetStyle(ES_AUTOHSCROLL);
    scrolled.SetText(std::string(40, 'w'));
    scrolled.SetSel(40, 40);
    scrolled.SetView(100, 1, [](const std::string& s) { return static_cast<int>(s.size()) * 7; });
    EXPECT_TRUE(scrolled.ScrollToCaret());
    EXPECT_GT(scrolled.ScrollX(), 180);
}

namespace {
int g_changes = 0;
class Host : public CWnd {
protected:
    afx_msg void OnChange() { ++g_changes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Host, CWnd)
ON_CONTROL(EN_CHANGE, 7, OnChange)
END_MESSAGE_MAP()
}  // namespace

TEST(Edit, TypedTextReachesTheWindowAndItsParent)
{
    TestSession session;
    g_changes = 0;
    Host host;
    host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &host, 7));
    edit.SetWindowText("Run");
    EXPECT_EQ(g_changes, 0);  // setting the text is no user change here
    session.Click(edit, CPoint(150, 5));  // the caret goes to the end
    session.Type(" 12");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("Run 12"));
    EXPECT_EQ(g_changes, 3);
    EXPECT_TRUE(edit.GetModify());
    edit.SetSel(0, 3);
    edit.ReplaceSel("Lap");
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("Lap 12"));
    edit.SetReadOnly(TRUE);
    session.Type("x");
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("Lap 12"));

    auto& recorder = session.RecordPaints(edit);
    edit.Invalidate();
    session.Pump();
    auto texts = recorder.Named("TextOut");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Lap 12");
    host.DestroyWindow();
}
