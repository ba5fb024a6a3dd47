// The date and time picker: formats, key scripts with their notifications, and a window through
// its wrapper with the painter, the drop-down and the range.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/CDateTimeCtrl.h"
#include "platform/ui/controls/DateTimeModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::DateTimeModel;
using trov::test::N;
using trov::test::RecordingSink;

namespace {
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return SYSTEMTIME{static_cast<WORD>(year),   static_cast<WORD>(month),  0, static_cast<WORD>(day),
                      static_cast<WORD>(hour),   static_cast<WORD>(minute), static_cast<WORD>(second), 0};
}

std::string Show(const SYSTEMTIME& t)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

// ^ v < > are the arrow keys, F opens or closes the drop-down (F4), E is Escape; anything else is typed.
void Play(DateTimeModel& m, const std::string& script, RecordingSink& sink)
{
    for (char c : script) {
        switch (c) {
        case '^': m.KeyDown(VK_UP, false, sink); break;
        case 'v': m.KeyDown(VK_DOWN, false, sink); break;
        case '<': m.KeyDown(VK_LEFT, false, sink); break;
        case '>': m.KeyDown(VK_RIGHT, false, sink); break;
        case 'F': m.KeyDown(0x73, false, sink); break;
        case 'E': m.KeyDown(VK_ESCAPE, false, sink); break;
        default: m.Char(c, sink); break;
        }
    }
}
}  // namespace

TEST(DateTimeModel, FormatsShowTheirFields)
{
    struct Case {
        const char* format;
        std::string text;
    };
    const Case cases[] = {
        {"MMM/dd/yy", "Feb/09/24"},
        {"M/d/yyyy", "2/9/2024"},
        {nullptr, "2/9/2024"},
        {"dddd, MMMM d", "Friday, February 9"},
        {"ddd dd.MM.y", "Fri 09.02.4"},
        {"h:mm:ss tt", "7:05:03 PM"},
        {"hh'h'mm t", "07h05 P"},
        {"HH:m:s", "19:5:3"},
        {"'it''s' yyyy", "it's 2024"},
        {"''dd 'open", "'09 open"},
    };
    for (const Case& c : cases) {
        DateTimeModel m;
        ASSERT_TRUE(m.SetTime(At(2024, 2, 9, 19, 5, 3)));
        m.SetFormat(c.format);
        EXPECT_EQ(m.Text(), c.text) << (c.format ? c.format : "(default)");
    }
    DateTimeModel m;
    m.SetFormat("'Day 'ddd dd");
    EXPECT_EQ(m.Selected(), 3);  // the literal and the day name are not editable
    m.SetFormat("'nothing to edit'");
    EXPECT_EQ(m.Selected(), -1);
}

TEST(DateTimeModel, KeyScriptsChangeTheValueWithinItsLimits)
{
    struct Case {
        const char* name;
        const char* format;
        SYSTEMTIME start;
        std::string script;
        std::string expected;
        int changes;  // DTN_DATETIMECHANGE notices
        bool ranged = false;
    };
    const Case cases[] = {
        {"month down wraps to December", "MM/dd/yyyy", At(2024, 1, 31), "v", "2024-12-31 00:00:00", 1},
        {"month up holds the day to a leap February", "MM/dd/yyyy", At(2024, 1, 31), "^", "2024-02-29 00:00:00", 1},
        {"and to a common one", "MM/dd/yyyy", At(2023, 1, 31), "^", "2023-02-28 00:00:00", 1},
        {"day up wraps at the month's end", "MM/dd/yyyy", At(2024, 2, 29), ">^", "2024-02-01 00:00:00", 1},
        {"day down wraps to the leap day", "MM/dd/yyyy", At(2024, 2, 1), ">v", "2024-02-29 00:00:00", 1},
        {"a year on from a leap day", "MM/dd/yyyy", At(2024, 2, 29), ">>^", "2025-02-28 00:00:00", 1},
        {"right wraps to the first field", "MM/dd/yyyy", At(2024, 1, 31), ">>>^", "2024-02-29 00:00:00", 1},
        {"left wraps to the last field", "MM/dd/yyyy", At(2024, 1, 31), "<^", "2025-01-31 00:00:00", 1},
        {"typed digits fill field after field", "MM/dd/yyyy", At(2024, 1, 31), "12252023", "2023-12-25 00:00:00", 4},
        {"a digit that cannot grow moves on", "MM/dd/yyyy", At(2024, 1, 31), "34", "2024-03-04 00:00:00", 2},
        {"a day past the month's end is refused", "MM/dd/yyyy", At(2024, 4, 1), ">31", "2024-04-03 00:00:00", 1},
        {"two-digit years", "MM/dd/yy", At(2024, 1, 31), "<49<99", "1999-01-31 00:00:00", 2},
        {"hour wraps without carrying into the date", "HH:mm", At(2024, 1, 31, 23, 30), "^", "2024-01-31 00:30:00", 1},
        {"minutes wrap", "HH:mm", At(2024, 1, 31, 23, 59), ">^", "2024-01-31 23:00:00", 1},
        {"twelve-hour field keeps the half day", "hh:mm tt", At(2024, 1, 31, 11, 59), "^", "2024-01-31 00:59:00", 1},
        {"p turns the morning to afternoon", "hh:mm tt", At(2024, 1, 31, 11, 59), ">>p", "2024-01-31 23:59:00", 1},
        {"a on the morning changes nothing", "hh:mm tt", At(2024, 1, 31, 11, 59), ">>a", "2024-01-31 11:59:00", 0},
        {"steps stop at the range's end", "MM/dd/yyyy", At(2024, 1, 31), "^^^", "2024-03-10 00:00:00", 2, true},
        {"and at its beginning", "MM/dd/yyyy", At(2024, 1, 31), "<v", "2024-01-15 00:00:00", 1, true},
        {"typed dates are held to the range", "MM/dd/yyyy", At(2024, 1, 31), "06", "2024-03-10 00:00:00", 1, true},
    };
    for (const Case& c : cases) {
        DateTimeModel m;
        m.SetFormat(c.format);
        if (c.ranged) {
            SYSTEMTIME limits[2] = {At(2024, 1, 15), At(2024, 3, 10)};
            ASSERT_TRUE(m.SetRange(GDTR_MIN | GDTR_MAX, limits));
        }
        ASSERT_TRUE(m.SetTime(c.start)) << c.name;
        RecordingSink sink;
        Play(m, c.script, sink);
        EXPECT_EQ(Show(m.Time()), c.expected) << c.name;
        EXPECT_EQ(sink.Notices(), std::vector<std::string>(c.changes, N(DTN_DATETIMECHANGE))) << c.name;
    }
}

TEST(DateTimeModel, SetTimeAndRangeHoldTheValue)
{
    DateTimeModel m;
    EXPECT_FALSE(m.SetTime(At(2023, 2, 29)));
    EXPECT_FALSE(m.SetTime(At(2024, 13, 1)));
    ASSERT_TRUE(m.SetTime(At(2024, 6, 1, 12)));
    EXPECT_EQ(m.Time().wDayOfWeek, 6);  // a Saturday

    SYSTEMTIME limits[2] = {At(2024, 7, 1), At(2000, 1, 1)};
    ASSERT_TRUE(m.SetRange(GDTR_MIN, limits));  // only the minimum counts
    EXPECT_EQ(Show(m.Time()), "2024-07-01 00:00:00");
    SYSTEMTIME read[2];
    EXPECT_EQ(m.GetRange(read), GDTR_MIN);
    EXPECT_EQ(Show(read[0]), "2024-07-01 00:00:00");
    ASSERT_TRUE(m.SetTime(At(2030, 1, 1)));  // no upper limit
    EXPECT_EQ(m.Time().wYear, 2030);
    SYSTEMTIME bad[2] = {At(2024, 2, 30), At(2024, 1, 1)};
    EXPECT_FALSE(m.SetRange(GDTR_MIN, bad));
    EXPECT_EQ(m.GetRange(read), GDTR_MIN);
}

TEST(DateTimeModel, DropDownIsToldBothWays)
{
    DateTimeModel m;
    RecordingSink sink;
    Play(m, "FE", sink);
    m.KeyDown(VK_DOWN, true, sink);
    m.KillFocus(sink);
    m.KillFocus(sink);
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(DTN_DROPDOWN), N(DTN_CLOSEUP), N(DTN_DROPDOWN), N(DTN_CLOSEUP)}));
}

namespace {
std::vector<std::string> g_log;

class PickerHolder : public CWnd {
protected:
    afx_msg void OnChange(NMHDR* header, LRESULT*)
    {
        g_log.push_back("change " + Show(reinterpret_cast<NMDATETIMECHANGE*>(header)->st));
    }
    afx_msg void OnDropDown(NMHDR*, LRESULT*) { g_log.push_back("dropdown"); }
    afx_msg void OnCloseUp(NMHDR*, LRESULT*) { g_log.push_back("closeup"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PickerHolder, CWnd)
ON_NOTIFY(DTN_DATETIMECHANGE, 5, OnChange)
ON_NOTIFY(DTN_DROPDOWN, 5, OnDropDown)
ON_NOTIFY(DTN_CLOSEUP, 5, OnCloseUp)
END_MESSAGE_MAP()
}  // namespace

TEST(DateTimeControl, WindowPaintsEditsAndTellsItsParent)
{
    TestSession session;
    g_log.clear();
    PickerHolder holder;
    holder.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_RIGHTALIGN, CRect(0, 0, 160, 24), &holder, 5));
    ASSERT_TRUE(picker.SetFormat("MMM/dd/yy"));
    CTime from(2024, 1, 1, 0, 0, 0), to(2024, 12, 31, 0, 0, 0);
    ASSERT_TRUE(picker.SetRange(&from, &to));
    ASSERT_TRUE(picker.SetTime(CTime(2024, 2, 9, 0, 0, 0)));
    EXPECT_FALSE(picker.SetTime(static_cast<const SYSTEMTIME*>(nullptr)));  // no "none" date

    auto& recorder = session.RecordPaints(picker);
    session.Pump();
    std::vector<std::string> texts;
    for (const auto& op : recorder.Named("DrawText"))
        texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Feb", "/", "09", "/", "24"}));
    auto button = recorder.Named("DrawFrameControl");
    ASSERT_EQ(button.size(), 1u);
    EXPECT_EQ(button[0].args[2], 160);  // at the right edge

    session.Click(picker, POINT{155, 12});
    session.Key(VK_ESCAPE);
    session.Key(VK_UP);
    EXPECT_EQ(g_log, (std::vector<std::string>{"dropdown", "closeup", "change 2024-03-09 00:00:00"}));

    CTime time;
    EXPECT_EQ(picker.GetTime(time), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(time, CTime(2024, 3, 9, 0, 0, 0));
    picker.SetTime(CTime(2025, 6, 1, 0, 0, 0));  // held to the range, and tells nobody
    SYSTEMTIME st;
    picker.GetTime(&st);
    EXPECT_EQ(Show(st), "2024-12-31 00:00:00");
    CTime low, high;
    EXPECT_EQ(picker.GetRange(&low, &high), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(low, from);
    EXPECT_EQ(high, to);
    EXPECT_EQ(g_log.size(), 3u);
    holder.DestroyWindow();
}
