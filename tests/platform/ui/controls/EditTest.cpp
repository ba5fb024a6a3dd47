// The edit control: typing, limits, selection, clipboard and styles as scripts; a window typed
// into through the session.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/TextEncoding.h"
#include "platform/display/TestSession.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/EditModel.h"
#include "platform/ui/controls/ScrollBars.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::EditModel;
using trov::test::N;
using trov::test::RecordingSink;

// Each case sets a style, an optional limit and a start text, puts the caret at the end, plays its
// keys, then checks the final text and the counts of EN_CHANGE, EN_UPDATE and EN_MAXTEXT the sink
// caught.
TEST(EditModel, TypingScripts)
{
    struct Case {
        const char* name;
        DWORD style;
        int limit;
        const char* start;
        std::string keys;  // text typed; \x01 = shift+home, \x02 = ctrl+C, \x03 = ctrl+V, \x04 = left, \x05 = delete
        std::string text;
        // changes is the expected count of both EN_CHANGE and EN_UPDATE, since every change must
        // come with one update.
        int changes;
        int maxText;
    };
    // In the copy-and-paste case the caret starts at 2 after "xy", shift+Home selects both
    // characters, Ctrl+C copies them, the first paste replaces the selection with the same text
    // and the second appends, giving "xyxy" and two changes; selecting and copying count none. In
    // the limit case the fourth key is refused, so three changes and one EN_MAXTEXT.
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
        {"enter breaks a multi-line edit", ES_MULTILINE, 0, "", "a\rb", "a\r\nb", 3, 0},
        {"and is no character of a single line", 0, 0, "", "a\rb", "ab", 2, 0},
    };
    for (const Case& c : cases) {
        EditModel m;
        m.SetStyle(c.style);
        // SetLimit is skipped for a zero limit, so those cases keep whatever limit a new model
        // has.
        if (c.limit)
            m.SetLimit(c.limit);
        m.SetText(c.start);
        // A start at the text's byte length with -1 as the end leaves an empty selection at the
        // end, so the keys append; the two-byte case then backspaces over the last character from
        // there.
        m.SetSel(static_cast<int>(std::string(c.start).size()), -1);
        RecordingSink sink;
        for (char k : c.keys) {
            switch (k) {
            // These are the virtual keys for Home, Left and Delete, with shift set on Home and
            // control on C and V.
            case '\x01': m.KeyDown(0x24, true, false, sink); break;
            case '\x02': m.KeyDown('C', false, true, sink); break;
            case '\x03': m.KeyDown('V', false, true, sink); break;
            case '\x04': m.KeyDown(0x25, false, false, sink); break;
            case '\x05': m.KeyDown(0x2E, false, false, sink); break;
            // Casting through unsigned char keeps a byte above 0x7F from reaching Char as a
            // negative value.
            default: m.Char(static_cast<unsigned char>(k), sink);
            }
        }
        EXPECT_EQ(m.Text(), c.text) << c.name;
        auto notices = sink.Notices();
        EXPECT_EQ(std::count(notices.begin(), notices.end(), N(EN_CHANGE)), c.changes) << c.name;
        EXPECT_EQ(std::count(notices.begin(), notices.end(), N(EN_MAXTEXT)), c.maxText) << c.name;
        EXPECT_EQ(std::count(notices.begin(), notices.end(), N(EN_UPDATE)), c.changes) << c.name;
        // Only the first EN_CHANGE is checked: the notice right before it must be EN_UPDATE, so
        // each change is announced before it is reported.
        auto change = std::find(notices.begin(), notices.end(), N(EN_CHANGE));
        if (change != notices.end()) {
            EXPECT_EQ(*(change - 1), N(EN_UPDATE)) << c.name;  // just before its EN_CHANGE
        }
    }
}

// Text as racers type it: the limit counts characters as the stored fields hold them (one
// Windows-1252 byte each), stops typing only, and lets in no character those fields cannot hold.
TEST(EditModel, TheLimitCountsStoredCharactersAndStopsTypingOnly)
{
    const std::string degrees = "\u00B0\u00B0\u00B0\u00B0\u00B0\u00B0\u00B0";  // seven characters, fourteen bytes
    struct Case {
        const char* name;
        DWORD style;
        int limit;
        std::string start;
        std::u32string typed;  // characters typed at the end; U+0008 = Backspace
        std::string paste;     // then pasted at the end
        std::string text;
        // maxText counts EN_MAXTEXT only; characters dropped for having no Windows-1252 form raise
        // none, as the case expecting zero shows.
        int maxText;
    };
    // In "until it is under the limit", "abc" plus é is four characters but five bytes; with a
    // limit of 5 the first typed é makes five characters and is taken, the second is refused once,
    // where a byte count would have refused both.
    const Case cases[] = {
        {"text set by code is kept whole", 0, 5, degrees, U"", "", degrees, 0},
        {"and nothing more is typed", 0, 5, degrees, U"x\u00E9", "", degrees, 2},
        {"until it is under the limit", 0, 5, "abc\u00E9", U"\u00E9\u00E9", "", "abc\u00E9\u00E9", 1},
        {"accented characters count one each", 0, 3, "", U"\u00E9\u00F6\u00B0\u2013", "", "\u00E9\u00F6\u00B0", 1},
        {"a paste takes whole characters up to the limit", 0, 4, "ab", U"", "\u00B0\u00B0\u00B0", "ab\u00B0\u00B0", 1},
        {"characters without a Windows-1252 form are refused", 0, 0, "", U"a\u4E2D\u20AC", "\u0101b\U0001F600c",
         "a\u20ACbc", 0},
        {"upper case takes accented letters too", ES_UPPERCASE, 0, "", U"\u00E9\u00FF\u0153\u00DFa", "\u00F6\u0161",
         "\u00C9\u0178\u0152\u00DFA\u00D6\u0160", 0},
        {"and lower case the other way", ES_LOWERCASE, 0, "", U"\u00C9\u0178", "\u00D6", "\u00E9\u00FF\u00F6", 0},
    };
    for (const Case& c : cases) {
        EditModel m;
        m.SetStyle(c.style);
        // Here a zero limit is passed on as well; the cases with zero expect nothing refused for
        // length.
        m.SetLimit(c.limit);
        m.SetText(c.start);
        // SetText must store the start text unchanged even when it is longer than the limit.
        EXPECT_EQ(m.Text(), c.start) << c.name;
        m.SetSel(static_cast<int>(c.start.size()), -1);
        RecordingSink sink;
        for (char32_t ch : c.typed)
            m.Char(ch, sink);
        // The paste goes through ReplaceSel, which is held to the same limit, character set and
        // case rules as typing.
        if (!c.paste.empty())
            m.ReplaceSel(c.paste, sink);
        EXPECT_EQ(m.Text(), c.text) << c.name;
        auto notices = sink.Notices();
        EXPECT_EQ(std::count(notices.begin(), notices.end(), N(EN_MAXTEXT)), c.maxText) << c.name;
    }
}

// Every run of text measured is whole characters, whatever the mouse and keys do in a text of
// one-, two- and three-byte characters; the caret never stands inside a character.
TEST(EditModel, MeasuresAndMovesOnlyAtCharacterBoundaries)
{
    // Eighteen bytes in ten characters of one, two and three bytes; at four pixels a byte the line
    // is 72 pixels, wider than the 30-pixel view, so the single line must scroll and the
    // multi-line one wrap.
    const std::string text = "a\u00E9\u2013b \u00F6\u00B0\u20AC\u00E9z";
    std::vector<std::string> invalid;
    // measure is how the model learns widths; any run it is handed that ValidUtf8 would alter was
    // cut inside a character and is kept for the final check.
    auto measure = [&](const std::string& s) {
        if (platform::core::ValidUtf8(s) != s)
            invalid.push_back(s);
        return static_cast<int>(s.size()) * 4;  // uneven widths across characters, as fonts give
    };
    // An offset is a boundary at the end of the text or where its byte is not a UTF-8 continuation
    // byte (10xxxxxx).
    auto atBoundary = [&](int at) { return at == static_cast<int>(text.size()) || (text[at] & 0xC0) != 0x80; };
    for (DWORD style : {DWORD{ES_AUTOHSCROLL}, DWORD{ES_MULTILINE}}) {
        EditModel m;
        m.SetStyle(style);
        m.SetView(30, 2, measure);
        m.SetText(text);
        RecordingSink sink;
        // Each x clicks, shift-clicks from the mirrored x and drags to half of x on the second
        // row, then sets raw offsets, so stops all across the text are tried in both styles.
        for (int x = 0; x <= 70; ++x) {
            m.ButtonDown(x, 0, false, sink);
            EXPECT_TRUE(atBoundary(m.Caret())) << "click at " << x;
            m.ButtonUp(sink);
            m.ButtonDown(70 - x, 0, true, sink);  // shift-click
            m.MouseMove(x / 2, 1, sink);           // and drag
            m.ButtonUp(sink);
            EXPECT_TRUE(atBoundary(m.SelStart()) && atBoundary(m.SelEnd())) << "shift-click at " << 70 - x;
            // x % 10 and x % 7 give offsets 0 to 9, several of which fall inside the two-byte
            // character at 1 or the three-byte one at 3; SetSel must move them to boundaries.
            m.SetSel(x % 10, x % 7);  // offsets inside characters, as code may give them
            EXPECT_TRUE(atBoundary(m.SelStart()) && atBoundary(m.SelEnd())) << "set at " << x;
        }
        m.SetSel(0, -1);  // what a double click does
        m.ScrollToCaret();
        m.SetSel(0, 0);
        // Right three times, Down, shift+Left, Up, End, Left and shift+Left; ScrollToCaret after
        // each lets the view move with the caret.
        for (UINT vk : {0x27u, 0x27u, 0x27u, 0x28u, 0x25u, 0x26u, 0x23u, 0x25u, 0x25u}) {
            m.KeyDown(vk, vk == 0x25u, false, sink);
            m.ScrollToCaret();
            EXPECT_TRUE(atBoundary(m.Caret())) << "key " << vk;
        }
        // Offset 5 lies inside the three-byte character at 3 to 5; losing five bytes fits the
        // caret settling at 3, Delete taking those three bytes and Backspace the two-byte
        // character before them.
        m.SetSel(5, 5);
        m.KeyDown(0x2E, false, false, sink);  // Delete
        m.Char('\b', sink);
        m.ScrollToCaret();
        EXPECT_EQ(platform::core::ValidUtf8(m.Text()), m.Text());
        EXPECT_EQ(m.Text().size(), text.size() - 5) << "Delete and Backspace take a whole character each";
    }
    EXPECT_TRUE(invalid.empty()) << invalid.size() << " measured runs end inside a character, the first \""
                                 << (invalid.empty() ? "" : invalid.front()) << "\"";
}

namespace {
// Ten pixels a byte: a view 100 wide holds ten characters.
int TenEach(const std::string& s) { return static_cast<int>(s.size()) * 10; }
}  // namespace

TEST(EditModel, LinesBreakAtLineBreaksAndWrapAtBlanks)
{
    struct Case {
        const char* name;
        DWORD style;
        const char* text;
        // starts are byte offsets of each line; lengths leave out a line break but keep blanks
        // hanging at the edge.
        std::vector<int> starts;
        std::vector<int> lengths;
    };
    // A line holds ten bytes: "the quick " fills 0 to 9, its blank included, so "brown fox "
    // starts at 10 and "jumps" at 20. In "abcdefghijklmnop qrstu" no blank falls in the first ten
    // bytes, so the word is cut at 10 and "klmnop " runs to 17.
    const Case cases[] = {
        {"words wrap after the last blank that fits", ES_MULTILINE, "the quick brown fox jumps", {0, 10, 20},
         {10, 10, 5}},
        {"blanks at the edge hang on their line", ES_MULTILINE, "abcdefghij   klm", {0, 13}, {13, 3}},
        {"a longer word breaks at the edge", ES_MULTILINE, "abcdefghijklmnop qrstu", {0, 10, 17}, {10, 7, 5}},
        {"line breaks, empty lines included", ES_MULTILINE, "a\r\n\r\nb\r\n", {0, 3, 5, 8}, {1, 0, 1, 0}},
        {"sideways scrolling keeps lines whole", ES_MULTILINE | ES_AUTOHSCROLL, "the quick brown fox jumps", {0}, {25}},
        {"a single line is one line", 0, "one\r\ntwo", {0}, {8}},
    };
    for (const Case& c : cases) {
        EditModel m;
        m.SetStyle(c.style);
        // A width of 100 with TenEach gives ten bytes to a line.
        m.SetView(100, 3, TenEach);
        m.SetText(c.text);
        ASSERT_EQ(m.LineCount(), static_cast<int>(c.starts.size())) << c.name;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(m.LineIndex(static_cast<int>(i)), c.starts[i]) << c.name << " line " << i;
            // LineLength is given a character offset, not a line number, and answers for the line
            // holding it.
            EXPECT_EQ(m.LineLength(c.starts[i]), c.lengths[i]) << c.name << " line " << i;
            EXPECT_EQ(m.LineFromChar(c.starts[i]), static_cast<int>(i)) << c.name << " line " << i;
        }
        // Asking for the start of the line after the last gives -1.
        EXPECT_EQ(m.LineIndex(m.LineCount()), -1) << c.name;
    }
}

TEST(EditModel, TheViewFollowsTheCaretThroughTheLines)
{
    EditModel m;
    m.SetStyle(ES_MULTILINE | ES_AUTOVSCROLL);
    m.SetView(100, 3, TenEach);
    // Ten lines, "long line", "ab" and the digits 2 to 9, shown three at a time.
    m.SetText("long line\r\nab\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    RecordingSink sink;
    struct Step {
        const char* name;
        UINT vk;
        int times;
        bool control;
        int caretLine;
        int firstLine;
    };
    const Step steps[] = {
        {"down within the view", 0x28, 1, false, 1, 0},
        {"down past the view scrolls by lines", 0x28, 2, false, 3, 1},
        {"page down", 0x22, 1, false, 6, 4},
        {"to the end", 0x23, 1, true, 9, 7},
        {"page up", 0x21, 1, false, 6, 6},
        {"to the start", 0x24, 1, true, 0, 0},
    };
    m.SetSel(9, 9);  // the end of "long line"
    for (const Step& step : steps) {
        for (int i = 0; i < step.times; ++i)
            m.KeyDown(step.vk, false, step.control, sink);
        m.ScrollToCaret();
        EXPECT_EQ(m.LineFromChar(m.Caret()), step.caretLine) << step.name;
        EXPECT_EQ(m.FirstVisibleLine(), step.firstLine) << step.name;
        if (step.caretLine == 1)
            EXPECT_EQ(m.Caret(), 13) << "the caret keeps its column as far as the shorter line allows";
    }
    // Scrolling stops where the last line shows at the bottom.
    EXPECT_TRUE(m.SetFirstLine(100));
    // SetFirstLine clamps: ten lines less three in view gives 7.
    EXPECT_EQ(m.FirstVisibleLine(), 7);
    EXPECT_TRUE(m.SetFirstLine(-4));
    EXPECT_EQ(m.FirstVisibleLine(), 0);
    EXPECT_FALSE(m.SetFirstLine(0));
}

TEST(EditModel, LinesAndPastingIntoOneLine)
{
    EditModel single;
    RecordingSink sink;
    // A single-line edit keeps a paste only up to its first line break.
    single.ReplaceSel("first\r\nsecond", sink);
    EXPECT_EQ(single.Text(), "first");
    EditModel multi;
    multi.SetStyle(ES_MULTILINE | ES_WANTRETURN);
    // ES_WANTRETURN is what lets the Char('\r') below break a line.
    multi.ReplaceSel("one\r\ntwo\r\nthree", sink);
    EXPECT_EQ(multi.LineCount(), 3);
    // "one\r\n" and "two\r\n" take five bytes each, so the third line starts at 10; offset 5 is in
    // "two", three characters long.
    EXPECT_EQ(multi.LineIndex(2), 10);
    EXPECT_EQ(multi.LineLength(5), 3);
    EXPECT_EQ(multi.LineFromChar(11), 2);
    EXPECT_EQ(multi.LineIndex(3), -1);
    // Enter with ES_WANTRETURN adds a fourth line.
    multi.Char('\r', sink);
    EXPECT_EQ(multi.LineCount(), 4);
    // A narrow single line scrolls to keep the caret in view.
    EditModel scrolled;
    scrolled.SetStyle(ES_AUTOHSCROLL);
    scrolled.SetText(std::string(40, 'w'));
    scrolled.SetSel(40, 40);
    // Forty characters at seven pixels are 280 wide; with a 100-pixel view and the caret at the
    // end, the scroll must pass 180 to show it.
    scrolled.SetView(100, 1, [](const std::string& s) { return static_cast<int>(s.size()) * 7; });
    // ScrollToCaret answers true because the view moved.
    EXPECT_TRUE(scrolled.ScrollToCaret());
    EXPECT_GT(scrolled.ScrollX(), 180);
    // A field that does not scroll takes only what fits, and says the rest was refused.
    EditModel fixed;
    // Without ES_AUTOHSCROLL a 50-pixel view at ten pixels a byte holds five bytes.
    fixed.SetView(50, 1, TenEach);
    RecordingSink refused;
    fixed.ReplaceSel("abcdefgh", refused);
    EXPECT_EQ(fixed.Text(), "abcde");
    EXPECT_EQ(refused.Notices().front(), N(EN_MAXTEXT));
}

namespace {
// Counts EN_CHANGE notices reaching Host from the control with ID 7; the test that reads it sets
// it to zero first.
int g_changes = 0;
class Host : public CWnd {
protected:
    afx_msg void OnChange() { ++g_changes; }
    DECLARE_MESSAGE_MAP()
};
// Only EN_CHANGE from child ID 7 is routed to OnChange.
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
    // One EN_CHANGE for each of the three typed characters, the blank included.
    EXPECT_EQ(g_changes, 3);
    // GetModify reports the user's typing.
    EXPECT_TRUE(edit.GetModify());
    edit.SetSel(0, 3);
    edit.ReplaceSel("Lap");
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("Lap 12"));
    // Once read-only, typing leaves the text as it was.
    edit.SetReadOnly(TRUE);
    session.Type("x");
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("Lap 12"));

    // Recording starts after the typing, so only the repaint from Invalidate and Pump is captured,
    // and its first TextOut must carry the whole line.
    auto& recorder = session.RecordPaints(edit);
    edit.Invalidate();
    session.Pump();
    auto texts = recorder.Named("TextOut");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Lap 12");
    host.DestroyWindow();
}

namespace {
int FirstLine(const CEdit& edit) { return edit.GetFirstVisibleLine(); }
}  // namespace

TEST(Edit, MultiLineScrollsWithItsBarAndPaintsTheLinesInView)
{
    TestSession session;
    Host host;
    host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                            CRect(10, 10, 200, 90), &host, 7));
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += (i ? "\r\n" : "") + std::string("line ") + std::to_string(i);
    edit.SetWindowText(text.c_str());
    ASSERT_EQ(edit.GetLineCount(), 20);
    // cbSize and SIF_ALL ask for every field.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    // nPage is the number of lines the view shows; nMax 19 is the last of 20 lines, counted from
    // 0.
    int page = static_cast<int>(info.nPage);
    EXPECT_GT(page, 1);
    EXPECT_EQ(info.nMax, 19);

    struct Scroll {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int first;
    };
    const Scroll scrolls[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 1 + page},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0, 5},
        {WM_VSCROLL, SB_BOTTOM, 0, 20 - page},
        {WM_VSCROLL, SB_LINEDOWN, 0, 20 - page},  // the last line already shows
        {WM_VSCROLL, SB_TOP, 0, 0},
        {EM_LINESCROLL, 0, 4, 4},
        {EM_LINESCROLL, 0, -1, 3},
    };
    for (const Scroll& s : scrolls) {
        edit.SendMessage(s.message, s.wParam, s.lParam);
        EXPECT_EQ(FirstLine(edit), s.first) << s.message << " " << s.wParam << " " << s.lParam;
        EXPECT_EQ(GetScrollPos(edit, SB_VERT), s.first) << "the bar follows";
    }

    session.Click(edit, CPoint(5, 2));  // the caret on the first line in view
    EXPECT_EQ(edit.LineFromChar(), 3);
    // One wheel notch toward the user scrolls three lines, from 3 to 6.
    session.Wheel(edit, CPoint(5, 5), -1);
    EXPECT_EQ(FirstLine(edit), 6);
    session.Key(VK_END, {false, true, false});  // the caret leaves the view, which follows it
    EXPECT_EQ(FirstLine(edit), 20 - page);
    session.Type("\r");
    EXPECT_EQ(edit.GetLineCount(), 21);
    GetScrollInfo(edit, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 20);
    EXPECT_EQ(info.nPos, 21 - page);

    auto& recorder = session.RecordPaints(edit);
    edit.LineScroll(5 - FirstLine(edit));
    session.Pump();
    auto rows = recorder.Named("TextOut");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "line 5");
    EXPECT_EQ(rows[1].text, "line 6");
    EXPECT_LE(static_cast<int>(rows.size()), page + 1);  // only the lines in view
    int lineHeight = platform::ui::FontMetrics(platform::ui::ControlFont(edit)).tmHeight;
    // Consecutive rows must differ by one font height in their second TextOut argument.
    EXPECT_EQ(rows[1].args[1] - rows[0].args[1], lineHeight);
    host.DestroyWindow();
}

TEST(Edit, TheCaretBlinksWhileFocusedAndShowsAfterEachKey)
{
    TestSession session;
    Host host;
    host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr);
    CEdit edit, other;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &host, 7));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 72), &host, 8));
    edit.SetWindowText("Run");
    session.Click(edit, CPoint(150, 5));
    auto& recorder = session.RecordPaints(edit);
    // caretAfter clears the recording, runs a step and returns how many LineTo calls it painted:
    // one means the caret was drawn, zero that it was not.
    auto caretAfter = [&](auto&& step) {
        recorder.Clear();
        step();
        return recorder.Named("LineTo").size();
    };
    UINT blink = GetCaretBlinkTime();
    // The session's blink time is 530 ms, so the steps below land just before and exactly on each
    // toggle.
    EXPECT_EQ(blink, 530u);
    EXPECT_EQ(caretAfter([&] { session.Advance(blink - 1); }), 0u) << "nothing is due yet";
    EXPECT_TRUE(recorder.Ops().empty());
    EXPECT_EQ(caretAfter([&] { session.Advance(1); }), 0u) << "off: its line repaints without it";
    EXPECT_FALSE(recorder.Ops().empty());
    EXPECT_EQ(caretAfter([&] { session.Advance(blink); }), 1u) << "on again";
    session.Advance(blink);  // off
    EXPECT_EQ(caretAfter([&] { session.Key(VK_LEFT); }), 1u) << "a key shows it at once";
    EXPECT_EQ(caretAfter([&] { session.Advance(blink - 1); }), 0u) << "and the blink starts over";
    EXPECT_TRUE(recorder.Ops().empty());

    // Moving the focus to the other edit stops the blinking; four whole periods later nothing has
    // been painted.
    session.Click(other, CPoint(5, 5));
    recorder.Clear();
    session.Advance(blink * 4);
    EXPECT_TRUE(recorder.Ops().empty()) << "no blinking without the focus";
    host.DestroyWindow();
}

TEST(Edit, EnterReachesAMultiLineEditInADialogOnlyWhenWanted)
{
    TestSession session;
    Host host;
    host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr);
    struct Case {
        const char* name;
        DWORD style;
        bool control;
        bool wanted;
    };
    // A multi-line edit wants Enter with Ctrl held or with ES_WANTRETURN; a single line never
    // does, even with both.
    const Case cases[] = {
        {"plain multi-line", ES_MULTILINE, false, false},
        {"with Ctrl", ES_MULTILINE, true, true},
        {"ES_WANTRETURN", ES_MULTILINE | ES_WANTRETURN, false, true},
        {"a single line never", ES_WANTRETURN, true, false},
    };
    for (const Case& c : cases) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 200, 60), &host, 7));
        // Control goes down through the input queue and is pumped, so the edit sees it held when
        // it answers WM_GETDLGCODE.
        if (c.control) {
            platform::ui::QueueKey(VK_CONTROL, true);
            session.Pump();
        }
        // The MSG carries the Enter key-down that the question is about.
        MSG msg{edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        LRESULT code = edit.SendMessage(WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&msg));
        // DLGC_WANTALLKEYS means the dialog leaves Enter to the edit.
        EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, c.wanted) << c.name;
        // Control is let go again so the next case starts without it.
        if (c.control) {
            platform::ui::QueueKey(VK_CONTROL, false);
            session.Pump();
        }
        edit.DestroyWindow();
    }
    host.DestroyWindow();
}
