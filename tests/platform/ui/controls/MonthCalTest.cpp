// The month calendar apart from its window: day arithmetic, the six-week layout of a month, key
// moves, clicks and range refusals, and the painter through the recording DC.

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/RecordingDC.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/MonthCalModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::ui::CalendarDate;
using platform::ui::MonthCalModel;
using trov::test::RecordingSink;

namespace {
SYSTEMTIME Day(int year, int month, int day)
{
    return CalendarDate{year, month, day}.ToSystemTime();
}

std::string Show(CalendarDate d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// A calendar on a 7 x 20-pixel grid: cells 30 wide, lines 12 high.
MonthCalModel Calendar(SYSTEMTIME selected)
{
    MonthCalModel m;
    EXPECT_TRUE(m.SetCurSel(selected));
    SIZE size = MonthCalModel::SizeFor(30, 12);
    m.Layout(RECT{0, 0, size.cx, size.cy}, 12);
    return m;
}

POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

int CellOf(const MonthCalModel& m, CalendarDate date)
{
    for (int i = 0; i < MonthCalModel::kCells; ++i)
        if (m.CellAt(i).date == date)
            return i;
    return -1;
}
}  // namespace

TEST(CalendarDate, CountsDaysAcrossCenturiesAndLeapYears)
{
    // Every day from 1601 to 2401 maps to its number and back, one apart from the day before.
    CalendarDate day{1601, 1, 1};
    long number = day.DayNumber();
    EXPECT_EQ(day.DayOfWeek(), 1);  // a Monday
    while (day.year < 2401) {
        CalendarDate next = day.AddDays(1);
        ASSERT_EQ(next.DayNumber(), number + 1) << Show(day);
        ASSERT_EQ(CalendarDate::FromDayNumber(number + 1), next) << Show(day);
        ASSERT_TRUE(day < next);
        day = next;
        ++number;
    }
    EXPECT_EQ((CalendarDate{1970, 1, 1}.DayNumber()), 0);
    EXPECT_EQ(Show((CalendarDate{1900, 2, 28}.AddDays(1))), "1900-03-01");
    EXPECT_EQ(Show((CalendarDate{2000, 2, 28}.AddDays(1))), "2000-02-29");
    EXPECT_EQ(Show((CalendarDate{2024, 1, 31}.AddMonths(1))), "2024-02-29");
    EXPECT_EQ(Show((CalendarDate{2024, 3, 31}.AddMonths(-13))), "2023-02-28");
    EXPECT_EQ((CalendarDate{2024, 6, 1}.DayOfWeek()), 6);  // a Saturday
}

TEST(MonthCalModel, LaysAMonthOutAsSixWeeks)
{
    struct Case {
        int year, month, firstDay;
        const char* firstCell;
        int dayOne;  // the cell of the 1st
        const char* lastCell;
    };
    const Case cases[] = {
        {2024, 2, 0, "2024-01-28", 4, "2024-03-09"},   // leap February from a Thursday
        {2015, 2, 0, "2015-01-25", 7, "2015-03-07"},   // starts on Sunday: a whole week before it
        {2018, 9, 0, "2018-08-26", 6, "2018-10-06"},   // starts on Saturday
        {2024, 12, 0, "2024-11-24", 7, "2025-01-04"},  // runs into the next year
        {2024, 6, 1, "2024-05-27", 5, "2024-07-07"},   // Monday first
        {2023, 2, 1, "2023-01-30", 2, "2023-03-12"},   // common February, Monday first
        {2015, 2, 6, "2015-01-31", 1, "2015-03-13"},   // Saturday first
    };
    for (const Case& c : cases) {
        std::string name = std::to_string(c.year) + "-" + std::to_string(c.month) + " first " + std::to_string(c.firstDay);
        MonthCalModel m = Calendar(Day(c.year, c.month, 15));
        m.SetFirstDay(c.firstDay);
        EXPECT_EQ(Show(m.CellAt(0).date), c.firstCell) << name;
        EXPECT_EQ(Show(m.CellAt(MonthCalModel::kCells - 1).date), c.lastCell) << name;
        int inMonth = 0;
        for (int i = 0; i < MonthCalModel::kCells; ++i) {
            auto cell = m.CellAt(i);
            EXPECT_EQ(cell.inMonth, i >= c.dayOne && i < c.dayOne + CalendarDate::DaysInMonth(c.year, c.month)) << name << " cell " << i;
            EXPECT_EQ(cell.date.DayOfWeek(), (c.firstDay + i) % 7) << name << " cell " << i;
            inMonth += cell.inMonth;
        }
        EXPECT_EQ(inMonth, CalendarDate::DaysInMonth(c.year, c.month)) << name;
    }
    MonthCalModel m = Calendar(Day(2024, 2, 9));
    EXPECT_EQ(m.Title(), "February 2024");
}

TEST(MonthCalModel, KeysMoveTheSelectionAcrossMonthsWithinTheRange)
{
    // < > ^ v arrows, [ ] PageUp/PageDown, H Home, E End.
    struct Case {
        const char* name;
        SYSTEMTIME start;
        std::string keys;
        const char* expected;
        bool ranged = false;  // 2024-01-15 to 2024-03-10
    };
    const Case cases[] = {
        {"right over a month's end", Day(2024, 1, 31), ">", "2024-02-01"},
        {"left onto a leap day", Day(2024, 3, 1), "<", "2024-02-29"},
        {"down a week into March", Day(2024, 2, 26), "v", "2024-03-04"},
        {"up a week into last year", Day(2024, 1, 3), "^", "2023-12-27"},
        {"a month on holds the day to February", Day(2024, 1, 31), "]", "2024-02-29"},
        {"and keeps the held day after", Day(2024, 1, 31), "]]", "2024-03-29"},
        {"a month back to a common February", Day(2023, 3, 31), "[", "2023-02-28"},
        {"a month back over the year", Day(2024, 1, 10), "[", "2023-12-10"},
        {"home and end of the month", Day(2024, 2, 17), "H", "2024-02-01"},
        {"end of a leap February", Day(2024, 2, 17), "E", "2024-02-29"},
        {"a week past the range's end stops at it", Day(2024, 3, 8), "v", "2024-03-10", true},
        {"and stays there", Day(2024, 3, 10), ">]E", "2024-03-10", true},
        {"a week before its beginning", Day(2024, 1, 16), "^", "2024-01-15", true},
        {"home is held to the beginning", Day(2024, 1, 20), "H", "2024-01-15", true},
        {"a month on is held to the end", Day(2024, 2, 20), "]", "2024-03-10", true},
    };
    for (const Case& c : cases) {
        MonthCalModel m = Calendar(c.start);
        if (c.ranged) {
            SYSTEMTIME limits[2] = {Day(2024, 1, 15), Day(2024, 3, 10)};
            ASSERT_TRUE(m.SetRange(GDTR_MIN | GDTR_MAX, limits));
        }
        RecordingSink sink;
        for (char k : c.keys) {
            UINT vk = k == '<' ? VK_LEFT : k == '>' ? VK_RIGHT : k == '^' ? VK_UP : k == 'v' ? VK_DOWN
                    : k == '[' ? VK_PRIOR : k == ']' ? VK_NEXT : k == 'H' ? VK_HOME : VK_END;
            EXPECT_EQ(m.KeyDown(vk, sink), MonthCalModel::Outcome::None) << c.name;
        }
        EXPECT_EQ(Show(m.Selected()), c.expected) << c.name;
        // The shown month follows the selection.
        EXPECT_EQ(m.ShownMonth(), m.Selected().month) << c.name;
        EXPECT_EQ(m.ShownYear(), m.Selected().year) << c.name;
        EXPECT_TRUE(sink.Notices().empty()) << c.name;
    }
    MonthCalModel m = Calendar(Day(2024, 2, 9));
    RecordingSink sink;
    EXPECT_EQ(m.KeyDown(VK_RETURN, sink), MonthCalModel::Outcome::Picked);
    EXPECT_EQ(m.KeyDown(VK_ESCAPE, sink), MonthCalModel::Outcome::Cancelled);
    EXPECT_EQ(Show(m.Selected()), "2024-02-09");
}

TEST(MonthCalModel, ClicksPickDaysInsideTheRangeAndTurnMonths)
{
    MonthCalModel m = Calendar(Day(2024, 2, 9));
    SYSTEMTIME limits[2] = {Day(2024, 2, 5), Day(2024, 3, 3)};
    ASSERT_TRUE(m.SetRange(GDTR_MIN | GDTR_MAX, limits));
    RecordingSink sink;
    using Outcome = MonthCalModel::Outcome;

    // A day before the range is greyed and refused; the selection stays.
    int early = CellOf(m, CalendarDate{2024, 2, 4});
    EXPECT_FALSE(m.CellAt(early).enabled);
    EXPECT_EQ(m.ButtonDown(CentreOf(m.CellRect(early)), sink), Outcome::None);
    EXPECT_EQ(Show(m.Selected()), "2024-02-09");
    // The title and header pick nothing; January has no day in the range, so it is not shown.
    EXPECT_EQ(m.ButtonDown(CentreOf(m.TitleRect()), sink), Outcome::None);
    EXPECT_EQ(m.ButtonDown(CentreOf(m.HeaderRect(3)), sink), Outcome::None);
    EXPECT_EQ(m.ButtonDown(CentreOf(m.PreviousRect()), sink), Outcome::None);
    EXPECT_EQ(m.ShownMonth(), 2);
    // A trailing day of March inside the range is picked from February's page.
    int march2 = CellOf(m, CalendarDate{2024, 3, 2});
    EXPECT_FALSE(m.CellAt(march2).inMonth);
    EXPECT_EQ(m.ButtonDown(CentreOf(m.CellRect(march2)), sink), Outcome::Picked);
    EXPECT_EQ(Show(m.Selected()), "2024-03-02");
    EXPECT_EQ(m.ShownMonth(), 3);
    // Back to February by the arrow; April is out of reach.
    EXPECT_EQ(m.ButtonDown(CentreOf(m.NextRect()), sink), Outcome::None);
    EXPECT_EQ(m.ShownMonth(), 3);
    EXPECT_EQ(m.ButtonDown(CentreOf(m.PreviousRect()), sink), Outcome::None);
    EXPECT_EQ(m.ShownMonth(), 2);
    EXPECT_EQ(Show(m.Selected()), "2024-03-02");  // turning pages selects nothing
    // A press outside the calendar cancels.
    EXPECT_EQ(m.ButtonDown(POINT{-5, 10}, sink), Outcome::Cancelled);
    EXPECT_TRUE(sink.Notices().empty());

    // Setting a day outside the range is refused; a new range pulls the selection in.
    EXPECT_FALSE(m.SetCurSel(Day(2024, 3, 4)));
    EXPECT_FALSE(m.SetCurSel(Day(2023, 2, 29)));
    SYSTEMTIME later[2] = {Day(2024, 3, 10), Day(2000, 1, 1)};
    ASSERT_TRUE(m.SetRange(GDTR_MIN, later));
    EXPECT_EQ(Show(m.Selected()), "2024-03-10");
    SYSTEMTIME read[2];
    EXPECT_EQ(m.GetRange(read), GDTR_MIN);
    EXPECT_EQ(Show(CalendarDate::Of(read[0])), "2024-03-10");
    EXPECT_TRUE(m.SetCurSel(Day(2031, 7, 4)));  // no upper limit now
}

TEST(MonthCalModel, PaintsTitleHeaderDaysSelectionAndToday)
{
    MonthCalModel m = Calendar(Day(2024, 2, 9));
    m.SetToday(CalendarDate{2024, 2, 14});
    SYSTEMTIME limits[2] = {Day(2024, 2, 5), Day(2024, 12, 31)};
    ASSERT_TRUE(m.SetRange(GDTR_MIN | GDTR_MAX, limits));
    SIZE size = MonthCalModel::SizeFor(30, 12);
    RECT client{0, 0, size.cx, size.cy};
    platform::gdi::RecordingDC dc;
    PaintMonthCal(dc.GetSafeHdc(), m, client);
    auto& recorder = dc.GetRecorder();

    auto texts = recorder.Named("DrawText");
    ASSERT_EQ(texts.size(), 1u + 7u + 42u);
    EXPECT_EQ(texts[0].text, "February 2024");
    EXPECT_EQ(texts[1].text, "Sun");
    EXPECT_EQ(texts[7].text, "Sat");
    auto colourOf = [&](CalendarDate date) { return texts[8 + CellOf(m, date)].state.textColor; };
    EXPECT_EQ(texts[8].text, "28");  // January's last days lead
    EXPECT_EQ(colourOf({2024, 1, 28}), GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(colourOf({2024, 2, 4}), GetSysColor(COLOR_GRAYTEXT));  // before the range
    EXPECT_EQ(colourOf({2024, 2, 5}), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(colourOf({2024, 2, 9}), GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(colourOf({2024, 3, 1}), GetSysColor(COLOR_GRAYTEXT));  // March trails

    auto arrows = recorder.Named("DrawFrameControl");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].args[5], static_cast<LONG>(DFCS_SCROLLLEFT | DFCS_INACTIVE));  // January is all before the range
    EXPECT_EQ(arrows[1].args[5], static_cast<LONG>(DFCS_SCROLLRIGHT));
    RECT today = m.CellRect(CellOf(m, CalendarDate{2024, 2, 14}));
    auto circles = recorder.Named("Ellipse");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].args, (std::vector<LONG>{today.left + 1, today.top, today.right - 1, today.bottom}));
    RECT selected = m.CellRect(CellOf(m, CalendarDate{2024, 2, 9}));
    bool highlighted = false;
    for (const auto& fill : recorder.Named("FillRect"))
        highlighted |= fill.args == std::vector<LONG>{selected.left, selected.top, selected.right, selected.bottom};
    EXPECT_TRUE(highlighted);

    // A range that reaches into January lets the arrow turn back.
    SYSTEMTIME wider[2] = {Day(2024, 1, 31), Day(2024, 12, 31)};
    ASSERT_TRUE(m.SetRange(GDTR_MIN | GDTR_MAX, wider));
    recorder.Clear();
    PaintMonthCal(dc.GetSafeHdc(), m, client);
    EXPECT_EQ(recorder.Named("DrawFrameControl")[0].args[5], static_cast<LONG>(DFCS_SCROLLLEFT));
}
