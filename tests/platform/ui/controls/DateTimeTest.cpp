// The date and time picker: formats, key scripts with their notifications, and a window through
// its wrapper with the painter, the drop-down and the range.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/CDateTimeCtrl.h"
#include "platform/ui/controls/DateTimeModel.h"
#include "platform/ui/controls/MonthCalModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::CalendarDate;
using platform::ui::MonthCalModel;
using platform::ui::DateTimeModel;
using trov::test::N;
using trov::test::RecordingSink;

namespace {
// Fills SYSTEMTIME in the struct's field order. The day of week and milliseconds are left 0;
// SetTime fills the day of week, as SetTimeAndRangeHoldTheValue checks.
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return SYSTEMTIME{static_cast<WORD>(year),   static_cast<WORD>(month),  0, static_cast<WORD>(day),
                      static_cast<WORD>(hour),   static_cast<WORD>(minute), static_cast<WORD>(second), 0};
}

// Zero-padded "yyyy-mm-dd hh:mm:ss", so expectations compare as plain strings. 48 bytes holds even
// five-digit WORD values.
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
    // Each character is one key. Any character other than ^ v < > F E is passed to Char, so
    // digits, 'a' and 'p' reach the model as typed input.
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
    // Every case formats 2024-02-09 19:05:03, a Friday. A null format falls back to M/d/yyyy, and
    // single letters drop the padding: "d" gives 9 and "m" gives 5. "y" keeps one digit, quotes
    // mark literals, and a doubled quote stands for a quote.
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
        // SetFormat comes after SetTime, so the same value is rendered under each format.
        m.SetFormat(c.format);
        EXPECT_EQ(m.Text(), c.text) << (c.format ? c.format : "(default)");
    }
    DateTimeModel m;
    m.SetFormat("'Day 'ddd dd");
    // Literals count as fields: 'Day ' is field 0, ddd is 1, the space is 2 and dd is 3.
    EXPECT_EQ(m.Selected(), 3);  // the literal and the day name are not editable
    m.SetFormat("'nothing to edit'");
    // A format made only of a literal leaves nothing to select, so the result is -1.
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
        // When set, the case runs inside the range 2024-01-15 to 2024-03-10.
        bool ranged = false;
    };
    // The model starts on the first field, the month. < and > move between fields and wrap; ^ and
    // v step the current field. Typed digits fill a field and move on: in "34", 3 cannot grow into
    // a valid month, so it sets March and moves on, and 4 sets the day. In ">31" on April 1, 31
    // would pass April's end, so only the day 3 is kept. A twelve-hour 11 stepped up becomes 12 in
    // the morning, hour 0.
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
        // The range is set before the start time, so the starting value is already held inside it.
        if (c.ranged) {
            SYSTEMTIME limits[2] = {At(2024, 1, 15), At(2024, 3, 10)};
            ASSERT_TRUE(m.SetRange(GDTR_MIN | GDTR_MAX, limits));
        }
        ASSERT_TRUE(m.SetTime(c.start)) << c.name;
        RecordingSink sink;
        Play(m, c.script, sink);
        EXPECT_EQ(Show(m.Time()), c.expected) << c.name;
        // One DTN_DATETIMECHANGE is sent per change that actually happens. Steps stopped by the
        // range or a refused digit add none: "^^^" under the range goes Feb 29, then Mar 10, then
        // stops, for two notices.
        EXPECT_EQ(sink.Notices(), std::vector<std::string>(c.changes, N(DTN_DATETIMECHANGE))) << c.name;
    }
}

TEST(DateTimeModel, SetTimeAndRangeHoldTheValue)
{
    DateTimeModel m;
    // 2023 is not a leap year, so February 29 is refused, and so is month 13.
    EXPECT_FALSE(m.SetTime(At(2023, 2, 29)));
    EXPECT_FALSE(m.SetTime(At(2024, 13, 1)));
    ASSERT_TRUE(m.SetTime(At(2024, 6, 1, 12)));
    EXPECT_EQ(m.Time().wDayOfWeek, 6);  // a Saturday

    // Only GDTR_MIN is passed, so the second entry, though earlier than the first, is ignored
    // rather than making the range invalid.
    SYSTEMTIME limits[2] = {At(2024, 7, 1), At(2000, 1, 1)};
    ASSERT_TRUE(m.SetRange(GDTR_MIN, limits));  // only the minimum counts
    // The June 1 noon value lies before the new minimum, so it is raised to that minimum at
    // midnight.
    EXPECT_EQ(Show(m.Time()), "2024-07-01 00:00:00");
    SYSTEMTIME read[2];
    EXPECT_EQ(m.GetRange(read), GDTR_MIN);
    EXPECT_EQ(Show(read[0]), "2024-07-01 00:00:00");
    ASSERT_TRUE(m.SetTime(At(2030, 1, 1)));  // no upper limit
    EXPECT_EQ(m.Time().wYear, 2030);
    // There is no February 30, so SetRange fails and the earlier minimum stays in force.
    SYSTEMTIME bad[2] = {At(2024, 2, 30), At(2024, 1, 1)};
    EXPECT_FALSE(m.SetRange(GDTR_MIN, bad));
    EXPECT_EQ(m.GetRange(read), GDTR_MIN);
}

TEST(DateTimeModel, DropDownIsToldBothWays)
{
    DateTimeModel m;
    RecordingSink sink;
    // F opens and E closes, logging dropdown and closeup.
    Play(m, "FE", sink);
    // Down with the second argument true opens the drop-down again.
    m.KeyDown(VK_DOWN, true, sink);
    m.KillFocus(sink);
    // The first KillFocus closes the drop-down. The second adds no notice, since it is already
    // closed.
    m.KillFocus(sink);
    EXPECT_EQ(sink.Notices(), (std::vector<std::string>{N(DTN_DROPDOWN), N(DTN_CLOSEUP), N(DTN_DROPDOWN), N(DTN_CLOSEUP)}));
}

namespace {
// Entries from PickerHolder's handlers. Tests clear it before the steps they check.
std::vector<std::string> g_log;

// Parent that logs DTN notices from id 5 only; pickers with any other id go unheard.
class PickerHolder : public CWnd {
protected:
    afx_msg void OnChange(NMHDR* header, LRESULT*)
    {
        // NMDATETIMECHANGE begins with its NMHDR, so the header pointer is cast to read the new
        // time.
        g_log.push_back("change " + Show(reinterpret_cast<NMDATETIMECHANGE*>(header)->st));
    }
    // The calendar exists when the parent hears of the drop-down.
    afx_msg void OnDropDown(NMHDR* header, LRESULT*)
    {
        // Asks the picker for its calendar during the notice, so the log shows whether the
        // calendar already exists at that point.
        bool calendar = IsWindow(reinterpret_cast<HWND>(::SendMessage(header->hwndFrom, DTM_GETMONTHCAL, 0, 0)));
        g_log.push_back(calendar ? "dropdown" : "dropdown without a calendar");
    }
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
    // DTS_RIGHTALIGN puts the drop button at the right edge, which is checked below through
    // DrawFrameControl's argument 2 being 160, the field's width.
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_RIGHTALIGN, CRect(0, 0, 160, 24), &holder, 5));
    ASSERT_TRUE(picker.SetFormat("MMM/dd/yy"));
    CTime from(2024, 1, 1, 0, 0, 0), to(2024, 12, 31, 0, 0, 0);
    ASSERT_TRUE(picker.SetRange(&from, &to));
    ASSERT_TRUE(picker.SetTime(CTime(2024, 2, 9, 0, 0, 0)));
    EXPECT_FALSE(picker.SetTime(static_cast<const SYSTEMTIME*>(nullptr)));  // no "none" date

    auto& recorder = session.RecordPaints(picker);
    // Pumping delivers the first paint to the recorder.
    session.Pump();
    std::vector<std::string> texts;
    for (const auto& op : recorder.Named("DrawText"))
        texts.push_back(op.text);
    // Each field and each separator is drawn by its own DrawText call, in order.
    EXPECT_EQ(texts, (std::vector<std::string>{"Feb", "/", "09", "/", "24"}));
    auto button = recorder.Named("DrawFrameControl");
    ASSERT_EQ(button.size(), 1u);
    EXPECT_EQ(button[0].args[2], 160);  // at the right edge

    // (155,12) lies within the button at the right end of the 160-wide field, so the click opens
    // the calendar. Escape then closes it unchanged, and Up steps the month field from Feb 9 to
    // Mar 9.
    session.Click(picker, POINT{155, 12});
    session.Key(VK_ESCAPE);
    session.Key(VK_UP);
    EXPECT_EQ(g_log, (std::vector<std::string>{"dropdown", "closeup", "change 2024-03-09 00:00:00"}));

    CTime time;
    EXPECT_EQ(picker.GetTime(time), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(time, CTime(2024, 3, 9, 0, 0, 0));
    // 2025-06-01 lies past the range's end, so it is held to 2024-12-31.
    picker.SetTime(CTime(2025, 6, 1, 0, 0, 0));  // held to the range, and tells nobody
    SYSTEMTIME st;
    picker.GetTime(&st);
    EXPECT_EQ(Show(st), "2024-12-31 00:00:00");
    CTime low, high;
    EXPECT_EQ(picker.GetRange(&low, &high), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(low, from);
    EXPECT_EQ(high, to);
    // Still three entries, so the SetTime calls sent no notice.
    EXPECT_EQ(g_log.size(), 3u);
    holder.DestroyWindow();
}

namespace {
constexpr UINT kF4 = 0x73;

// The picker's calendar handle; the tests expect null once the drop-down has closed.
HWND CalendarOf(HWND picker) { return reinterpret_cast<HWND>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0)); }

// Where a day of the shown month's page sits in the open calendar, laid out as the calendar lays
// itself out.
POINT DayPoint(HWND calendar, CalendarDate shownMonth, CalendarDate day)
{
    // Rebuilds the real calendar's layout in a model: the same first day, the shown month, the
    // calendar's client area and its font height. It then returns the centre of the cell holding
    // the day, so this layout must match the real calendar's or the press lands elsewhere.
    MonthCalModel m;
    m.SetFirstDay(MonthCalModel::LocaleFirstDay());
    EXPECT_TRUE(m.SetCurSel(shownMonth.ToSystemTime()));
    RECT client;
    GetClientRect(calendar, &client);
    m.Layout(client, platform::ui::FontMetrics(platform::ui::ControlFont(calendar)).tmHeight);
    for (int i = 0; i < MonthCalModel::kCells; ++i)
        if (m.CellAt(i).date == day) {
            RECT r = m.CellRect(i);
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
    // Reached only when no cell on the shown page holds the day. A failure is recorded and (0,0)
    // is returned.
    ADD_FAILURE() << "no cell for the day";
    return POINT{0, 0};
}
}  // namespace

TEST(DateTimeControl, TheDropDownCalendarPicksOrCancels)
{
    TestSession session;
    PickerHolder holder;
    holder.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_RIGHTALIGN, CRect(10, 10, 190, 34), &holder, 5));
    ASSERT_TRUE(picker.SetFormat("MM/dd/yyyy HH:mm"));
    CTime from(2024, 2, 5, 0, 0, 0), to(2024, 12, 31, 0, 0, 0);
    ASSERT_TRUE(picker.SetRange(&from, &to));
    const CalendarDate february{2024, 2, 1}, march{2024, 3, 1};
    // (175,12) lies in the right end of the 180-wide field, where the drop button is.
    auto openByClick = [&] { session.Click(picker, POINT{175, 12}); };
    auto pressDay = [&](CalendarDate shown, CalendarDate day) {
        HWND calendar = CalendarOf(picker);
        session.MouseDown(calendar, DayPoint(calendar, shown, day));
    };
    // The log of a drop-down that closes without changing the value.
    const std::vector<std::string> untouched{"dropdown", "closeup"};
    struct Case {
        const char* name;
        std::function<void()> script;
        std::vector<std::string> log;
        const char* expected;
    };
    // Every case starts from 2024-02-09 13:45 with the range Feb 5 to Dec 31 2024, and a picked
    // day keeps the time 13:45.
    const Case cases[] = {
        {"a pressed day is picked and the time kept",
         [&] { openByClick(), pressDay(february, {2024, 2, 20}); },
         {"dropdown", "change 2024-02-20 13:45:00", "closeup"}, "2024-02-20 13:45:00"},
        {"arrow keys move and Enter picks",
         [&] {
             // Alt+Down opens the calendar on Feb 9. Right twice moves to Feb 11, Down moves a
             // week to Feb 18, and Enter picks that day.
             session.Key(VK_DOWN, {false, false, true});
             for (UINT vk : std::initializer_list<UINT>{VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN})
                 session.Key(vk);
         },
         {"dropdown", "change 2024-02-18 13:45:00", "closeup"}, "2024-02-18 13:45:00"},
        {"F4 opens, PageDown turns a month",
         [&] {
             // F4 opens the calendar on Feb 9, PageDown turns to Mar 9, and Enter picks it.
             for (UINT vk : std::initializer_list<UINT>{kF4, VK_NEXT, VK_RETURN})
                 session.Key(vk);
         },
         {"dropdown", "change 2024-03-09 13:45:00", "closeup"}, "2024-03-09 13:45:00"},
        {"Enter on the same day changes nothing",
         [&] { session.Key(kF4), session.Key(VK_RETURN); }, untouched, "2024-02-09 13:45:00"},
        {"Escape cancels a move", [&] { openByClick(), session.Key(VK_RIGHT), session.Key(VK_ESCAPE); }, untouched,
         "2024-02-09 13:45:00"},
        {"F4 closes without a change", [&] { session.Key(kF4), session.Key(VK_LEFT), session.Key(kF4); }, untouched,
         "2024-02-09 13:45:00"},
        {"a press outside cancels", [&] { openByClick(), session.MouseDown(CalendarOf(picker), POINT{-20, -20}); },
         untouched, "2024-02-09 13:45:00"},
        {"a day before the range is refused and the calendar stays",
         [&] {
             openByClick();
             // Feb 1 lies before the Feb 5 minimum, so the press is refused and the calendar stays
             // open until Escape.
             pressDay(february, {2024, 2, 1});
             EXPECT_TRUE(IsWindowVisible(CalendarOf(picker)));
             session.Key(VK_ESCAPE);
         },
         untouched, "2024-02-09 13:45:00"},
        {"the arrow turns to March, where a day is picked",
         [&] {
             openByClick();
             HWND calendar = CalendarOf(picker);
             RECT client;
             GetClientRect(calendar, &client);
             // The point near the top right is the spot pressed to turn the page. pressDay then
             // lays out March, so the press lands on March 5.
             session.Click(calendar, POINT{client.right - 8, 8});
             pressDay(march, {2024, 3, 5});
         },
         {"dropdown", "change 2024-03-05 13:45:00", "closeup"}, "2024-03-05 13:45:00"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same time. The log is cleared afterwards, so nothing from
        // setup is compared.
        ASSERT_TRUE(picker.SetTime(CTime(2024, 2, 9, 13, 45, 0)));
        ::SetFocus(picker);
        session.Pump();
        g_log.clear();
        c.script();
        EXPECT_EQ(g_log, c.log) << c.name;
        SYSTEMTIME st;
        picker.GetTime(&st);
        EXPECT_EQ(Show(st), c.expected) << c.name;
        // After every case the calendar is gone, nothing holds the capture, and the picker has the
        // focus.
        EXPECT_EQ(CalendarOf(picker), nullptr) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(GetFocus(), picker.GetSafeHwnd()) << c.name;
    }
    holder.DestroyWindow();
}

TEST(DateTimeControl, TheCalendarDropsBelowOrAboveTheFieldAndHoldsTheCapture)
{
    TestSession session;
    g_log.clear();
    PickerHolder holder;
    // The holder sits at (100,100), so the rectangles compared below are screen coordinates.
    holder.CreateEx(0, AfxRegisterWndClass(0), "h", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
    CDateTimeCtrl left, right;
    ASSERT_TRUE(left.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 190, 34), &holder, 5));
    ASSERT_TRUE(right.Create(WS_CHILD | WS_VISIBLE | DTS_RIGHTALIGN, CRect(10, 200, 190, 224), &holder, 6));
    // Opens the calendar with F4 and checks that it is shown and holds the capture while the
    // picker keeps the focus. It then records both screen rectangles, closes with Escape, and
    // checks that the calendar window is gone.
    auto dropped = [&](CDateTimeCtrl& picker) {
        ::SetFocus(picker);
        session.Key(kF4);
        HWND calendar = CalendarOf(picker);
        EXPECT_TRUE(IsWindowVisible(calendar));
        EXPECT_EQ(GetCapture(), calendar);
        EXPECT_EQ(GetFocus(), picker.GetSafeHwnd());  // the picker keeps the keys
        CRect field, drop;
        picker.GetWindowRect(&field);
        GetWindowRect(calendar, &drop);
        session.Key(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(calendar));
        return std::make_pair(field, drop);
    };
    auto [field, drop] = dropped(left);
    EXPECT_EQ(drop.top, field.bottom);
    EXPECT_EQ(drop.left, field.left);
    EXPECT_GT(drop.Width(), 7 * 20);
    EXPECT_GT(drop.Height(), 8 * 12);

    // Near the screen's bottom the calendar opens above the field, its right edge on the field's.
    holder.SetWindowPos(nullptr, 100, 1080 - 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Moved down, the holder leaves no room below right's field, so its calendar opens above it.
    // With DTS_RIGHTALIGN the two right edges line up.
    std::tie(field, drop) = dropped(right);
    EXPECT_EQ(drop.bottom, field.top);
    EXPECT_EQ(drop.right, field.right);
    // right has id 6, which PickerHolder's map does not route, so only left's dropdown and closeup
    // were logged.
    EXPECT_EQ(g_log, (std::vector<std::string>{"dropdown", "closeup"}));  // only id 5 is heard

    // Destroying the picker while it is dropped takes the calendar with it.
    ::SetFocus(right);
    session.Key(kF4);
    HWND calendar = CalendarOf(right);
    ASSERT_TRUE(IsWindow(calendar));
    // Destroying the picker while the calendar is open also destroys the calendar window.
    right.DestroyWindow();
    EXPECT_FALSE(IsWindow(calendar));
    holder.DestroyWindow();
}
