// DrawText's layout with a fixed-advance measure: every character 5 pixels, lines 10 high.

#include <gtest/gtest.h>

#include "platform/gdi/TextLayout.h"

using platform::gdi::LayoutText;
using platform::gdi::TextLayout;
using platform::gdi::TextMeasure;

namespace {

// The external leading of 2 only counts under DT_EXTERNALLEADING, and the average width of 5 sets
// the default tab stops at 8 × 5 = 40 pixels.
TextMeasure Fixed()
{
    TextMeasure m;
    m.width = [](std::string_view s) { return static_cast<int>(s.size()) * 5; };
    m.lineHeight = 10;
    m.externalLeading = 2;
    m.aveCharWidth = 5;
    return m;
}

struct LineExpect {
    const char* text;
    int x, y;
};

struct LayoutCase {
    const char* name;
    const char* text;
    UINT flags;
    std::vector<LineExpect> lines;
    // Measured from the box top to the last line's bottom; for example, DT_VCENTER gives 15 + 10 =
    // 25.
    int height;
};

}  // namespace

TEST(LayoutText, CasesInA50By40Box)
{
    const RECT box{0, 0, 50, 40};
    // Centring "abc" (15 pixels) in 50 gives (50 - 15) / 2 = 17.5, kept as 17. Under word break,
    // "aaaaaa" (30) cannot take " bbbbbb" (to 65), while "bbbbbb cc" is exactly 45. An unbroken
    // word is cut after 10 characters, and the ellipsis keeps 7 characters plus three dots to fill
    // 50.
    const LayoutCase cases[] = {
        {"left", "abc", DT_LEFT, {{"abc", 0, 0}}, 10},
        {"centre", "abc", DT_CENTER, {{"abc", 17, 0}}, 10},
        {"right", "abc", DT_RIGHT, {{"abc", 35, 0}}, 10},
        {"vcentre single line", "abc", DT_SINGLELINE | DT_VCENTER, {{"abc", 0, 15}}, 25},
        {"bottom single line", "abc", DT_SINGLELINE | DT_BOTTOM, {{"abc", 0, 30}}, 40},
        {"single line ignores breaks", "ab\ncd", DT_SINGLELINE, {{"abcd", 0, 0}}, 10},
        {"breaks make lines", "ab\r\ncd\nef", 0, {{"ab", 0, 0}, {"cd", 0, 10}, {"ef", 0, 20}}, 30},
        {"word break at blanks", "aaaaaa bbbbbb cc", DT_WORDBREAK, {{"aaaaaa", 0, 0}, {"bbbbbb cc", 0, 10}}, 20},
        {"words that fit stay together", "aa bb cc dd", DT_WORDBREAK, {{"aa bb cc", 0, 0}, {"dd", 0, 10}}, 20},
        {"long word cut at the edge", "abcdefghijkl", DT_WORDBREAK, {{"abcdefghij", 0, 0}, {"kl", 0, 10}}, 20},
        {"end ellipsis", "abcdefghijklmn", DT_END_ELLIPSIS, {{"abcdefg...", 0, 0}}, 10},
        {"prefix", "&File", 0, {{"File", 0, 0}}, 10},
        {"double ampersand", "a&&b", 0, {{"a&b", 0, 0}}, 10},
        {"no prefix", "&File", DT_NOPREFIX, {{"&File", 0, 0}}, 10},
        {"external leading", "a\nb", DT_EXTERNALLEADING, {{"a", 0, 0}, {"b", 0, 12}}, 24},
    };
    for (const LayoutCase& c : cases) {
        TextLayout layout = LayoutText(c.text, box, c.flags, Fixed());
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(layout.lines[i].text, c.lines[i].text) << c.name;
            EXPECT_EQ(layout.lines[i].x, c.lines[i].x) << c.name;
            EXPECT_EQ(layout.lines[i].y, c.lines[i].y) << c.name;
        }
        EXPECT_EQ(layout.height, c.height) << c.name;
    }
}

// Tabs stop every eight average widths, or every interval DT_TABSTOP gives in bits 8 to 15; the
// flags that share those bits (external leading, no prefix) are then off.
TEST(LayoutText, TabStops)
{
    struct Case {
        UINT format;
        const char* text;    // laid out
        int width, height;
    };
    // DT_EXTERNALLEADING's bit is 2 << 8 and DT_NOPREFIX's is 8 << 8, yet those cases keep height
    // 10 and still drop the ampersand.
    constexpr UINT TABS = DT_EXPANDTABS | DT_TABSTOP;
    // Without DT_EXPANDTABS the tab measures as one 5-pixel character, giving 20. With an interval
    // of 2 (10 pixels), "ab" already ends on a stop, so the tab moves on to 20 and "c" ends at 25.
    // An interval of 3 gives 15 + 5 = 20, and 0 falls back to 8.
    for (const Case& c : {Case{DT_EXPANDTABS, "ab\tc", 45, 10},  // "ab" to 10, tab to 40, "c" to 45
                          {0, "ab\tc", 20, 10},
                          {TABS | (2 << 8), "ab\tc", 25, 10},
                          {TABS | (3 << 8), "ab\tc", 20, 10},
                          {TABS, "ab\tc", 45, 10},
                          {TABS | (8 << 8), "ab\tc", 45, 10},
                          {DT_EXPANDTABS | DT_EXTERNALLEADING, "ab\tc", 45, 12}}) {
        TextLayout layout = LayoutText("&ab\tc", {0, 0, 200, 20}, c.format, Fixed());
        ASSERT_EQ(layout.lines.size(), 1u) << c.format;
        EXPECT_EQ(layout.lines[0].text, c.text) << c.format;
        EXPECT_EQ(layout.lines[0].width, c.width) << c.format;
        EXPECT_EQ(layout.height, c.height) << c.format;
    }
}

TEST(LayoutText, MnemonicUnderlineAndMeasuredRectangle)
{
    // The underline offsets count from the line's own start, not the box: "v" is the third drawn
    // character once the & is gone, so it spans 10 to 15.
    TextLayout layout = LayoutText("Sa&ve", {10, 5, 60, 45}, DT_CENTER, Fixed());
    EXPECT_EQ(layout.lines[0].underlineFrom, 10);
    EXPECT_EQ(layout.lines[0].underlineTo, 15);
    // "aaa bbbbbb" (50) overflows 35 and breaks into two lines. DT_CALCRECT keeps the left and
    // top, then sets right to 10 + 30 and bottom to 5 + 2 × 10.
    layout = LayoutText("aaa bbbbbb", {10, 5, 45, 45}, DT_WORDBREAK | DT_CALCRECT, Fixed());
    EXPECT_EQ(layout.bounds.left, 10);
    EXPECT_EQ(layout.bounds.top, 5);
    EXPECT_EQ(layout.bounds.right, 40);  // the widest line
    EXPECT_EQ(layout.bounds.bottom, 25);
}
