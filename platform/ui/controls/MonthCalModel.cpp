/*
 * Holds one month calendar's state apart from any window: the selected day, today, the month on
 * show, the first weekday and an optional minimum and maximum date. Keys and clicks go through
 * KeyDown and ButtonDown, which move the selection or the shown month and return an Outcome for
 * the owning window to act on. Redraws are asked for through the ControlSink passed in. Layout
 * must run before HitTest, ButtonDown, HeaderRect, CellRect or PaintMonthCal, since they read the
 * rectangles and cell sizes it stores. PaintMonthCal draws from the model's getters alone.
 */
#include "platform/ui/controls/MonthCalModel.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/core/UserLocale.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/DateTimeModel.h"

namespace platform::ui {

namespace {

// Space left on every side of the client area, counted twice in both the width and the height.
constexpr int kMargin = 2;

int TitleHeight(int lineHeight) { return lineHeight + 8; }
int HeaderHeight(int lineHeight) { return lineHeight + 4; }
int RowHeight(int lineHeight) { return lineHeight + 4; }

}  // namespace

// Both today and the selection start as the local date, and the shown month follows the selection.
MonthCalModel::MonthCalModel()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_today = m_selected = CalendarDate::Of(now);
    m_shownYear = m_selected.year;
    m_shownMonth = m_selected.month;
}

// Returns 0 (Sunday) when the locale can't be opened or its data fails the checks below.
int MonthCalModel::LocaleFirstDay()
{
    locale_t locale = core::NewUserLocale("LC_TIME", LC_TIME_MASK);
    if (!locale)
        return 0;
    // glibc keeps the week's reference day as a number (a date such as 19971130) in the item's
    // word, which shares the pointer's low bits, and the first weekday counted from it (1 = that
    // day) in a byte.
    auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, locale)));
    // Read before freelocale, because both langinfo results belong to the locale.
    int first = *nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, locale);
    freelocale(locale);
    // The word's decimal digits are split as YYYYMMDD.
    CalendarDate reference{static_cast<int>(word / 10000), static_cast<int>(word / 100 % 100), static_cast<int>(word % 100)};
    if (reference.month < 1 || reference.month > 12 || reference.day < 1 ||
        reference.day > CalendarDate::DaysInMonth(reference.year, reference.month) || first < 1 || first > 7)
        return 0;
    // The reference day's weekday shifted by first - 1: a reference Sunday (0) with first = 2
    // gives Monday (1).
    return (reference.DayOfWeek() + first - 1) % 7;
}

// Folds any int into 0..6, negatives too: -1 gives ((-1 % 7) + 7) % 7 = 6, Saturday.
void MonthCalModel::SetFirstDay(int dayOfWeek) { m_firstDay = ((dayOfWeek % 7) + 7) % 7; }

bool MonthCalModel::InRange(CalendarDate date) const
{
    // A limit counts only when its GDTR_ bit is set, and both limits are inclusive.
    return !((m_rangeFlags & GDTR_MIN) && date < m_min) && !((m_rangeFlags & GDTR_MAX) && m_max < date);
}

// With no flags set the date comes back unchanged.
CalendarDate MonthCalModel::Clamped(CalendarDate date) const
{
    if ((m_rangeFlags & GDTR_MIN) && date < m_min)
        date = m_min;
    if ((m_rangeFlags & GDTR_MAX) && m_max < date)
        date = m_max;
    return date;
}

bool MonthCalModel::SetCurSel(const SYSTEMTIME& time)
{
    // Hours, minutes and seconds are zeroed so that only the date decides validity.
    SYSTEMTIME day = time;
    day.wHour = day.wMinute = day.wSecond = 0;
    CalendarDate date = CalendarDate::Of(time);
    if (!DateTimeModel::IsValid(day) || !InRange(date))
        return false;
    m_selected = date;
    m_shownYear = date.year;
    m_shownMonth = date.month;
    return true;
}

bool MonthCalModel::SetRange(UINT flags, const SYSTEMTIME* limits)
{
    // A null limits with flags 0 is accepted and clears the range.
    if (!limits && flags)
        return false;
    auto valid = [](SYSTEMTIME t) {
        t.wHour = t.wMinute = t.wSecond = 0;
        return DateTimeModel::IsValid(t);
    };
    // Both requested limits are checked before anything is stored, so a refused call leaves the
    // old range in place.
    if (((flags & GDTR_MIN) && !valid(limits[0])) || ((flags & GDTR_MAX) && !valid(limits[1])))
        return false;
    // Flag bits other than GDTR_MIN and GDTR_MAX are dropped.
    m_rangeFlags = flags & (GDTR_MIN | GDTR_MAX);
    if (m_rangeFlags & GDTR_MIN)
        m_min = CalendarDate::Of(limits[0]);
    if (m_rangeFlags & GDTR_MAX)
        m_max = CalendarDate::Of(limits[1]);
    // The current selection is pulled into the new range, and the shown month jumps to it.
    m_selected = Clamped(m_selected);
    m_shownYear = m_selected.year;
    m_shownMonth = m_selected.month;
    return true;
}

UINT MonthCalModel::GetRange(SYSTEMTIME* limits) const
{
    if (limits) {
        // A limit that isn't set comes back as an all-zero SYSTEMTIME.
        limits[0] = (m_rangeFlags & GDTR_MIN) ? m_min.ToSystemTime() : SYSTEMTIME{};
        limits[1] = (m_rangeFlags & GDTR_MAX) ? m_max.ToSystemTime() : SYSTEMTIME{};
    }
    return m_rangeFlags;
}

std::string MonthCalModel::Title() const
{
    return std::string(CalendarDate::MonthName(m_shownMonth)) + " " + std::to_string(m_shownYear);
}

// A month can be shown when it lies in 1601..9999 and has at least one day inside the range, so a
// range starting on 31 March still allows March.
bool MonthCalModel::CanShow(int year, int month) const
{
    if (month < 1 || month > 12 || year < 1601 || year > 9999)
        return false;
    CalendarDate first{year, month, 1};
    CalendarDate last{year, month, CalendarDate::DaysInMonth(year, month)};
    return !((m_rangeFlags & GDTR_MIN) && last < m_min) && !((m_rangeFlags & GDTR_MAX) && m_max < first);
}

bool MonthCalModel::ShowMonth(int year, int month, ControlSink& sink)
{
    if (!CanShow(year, month))
        return false;
    // Invalidates only when the month actually changes.
    if (year != m_shownYear || month != m_shownMonth) {
        m_shownYear = year;
        m_shownMonth = month;
        sink.Invalidate(nullptr);
    }
    return true;
}

CalendarDate MonthCalModel::FirstCellDate() const
{
    CalendarDate first{m_shownYear, m_shownMonth, 1};
    // Counts the leading days from earlier months: a 1st on Wednesday (3) with Monday (1) first
    // gives (3 - 1 + 7) % 7 = 2.
    int lead = (first.DayOfWeek() - m_firstDay + 7) % 7;
    // A month that starts on the first column still shows a week of the month before, so that
    // both neighbours always have days to click.
    if (lead == 0)
        lead = 7;
    return first.AddDays(-lead);
}

// The index runs 0..kCells-1, row by row from the first cell date.
MonthCalModel::Cell MonthCalModel::CellAt(int index) const
{
    Cell cell;
    cell.date = FirstCellDate().AddDays(index);
    cell.inMonth = cell.date.year == m_shownYear && cell.date.month == m_shownMonth;
    cell.enabled = InRange(cell.date);
    return cell;
}

void MonthCalModel::Select(CalendarDate date, ControlSink& sink)
{
    // Clamps to the range first, then silently drops dates outside years 1601..9999.
    date = Clamped(date);
    if (date.year < 1601 || date.year > 9999)
        return;
    m_selected = date;
    m_shownYear = date.year;
    m_shownMonth = date.month;
    // The whole control is invalidated even when the date is unchanged.
    sink.Invalidate(nullptr);
}

MonthCalModel::Outcome MonthCalModel::KeyDown(UINT vk, ControlSink& sink)
{
    // Reads the selection before Select replaces it, since each argument is built before the call.
    const CalendarDate& d = m_selected;
    switch (vk) {
    case VK_LEFT: Select(d.AddDays(-1), sink); break;
    case VK_RIGHT: Select(d.AddDays(+1), sink); break;
    case VK_UP: Select(d.AddDays(-7), sink); break;
    case VK_DOWN: Select(d.AddDays(+7), sink); break;
    // PageUp and PageDown move by calendar months; the day within the month is left to AddMonths.
    case VK_PRIOR: Select(d.AddMonths(-1), sink); break;
    case VK_NEXT: Select(d.AddMonths(+1), sink); break;
    case VK_HOME: Select(CalendarDate{d.year, d.month, 1}, sink); break;
    case VK_END: Select(CalendarDate{d.year, d.month, CalendarDate::DaysInMonth(d.year, d.month)}, sink); break;
    // Return and Escape leave the selection alone and only report the outcome.
    case VK_RETURN: return Outcome::Picked;
    case VK_ESCAPE: return Outcome::Cancelled;
    default: break;
    }
    return Outcome::None;
}

// Needs Layout first, since HitTest uses the rectangles it stored.
MonthCalModel::Outcome MonthCalModel::ButtonDown(POINT pt, ControlSink& sink)
{
    Hit hit = HitTest(pt);
    switch (hit.part) {
    // Any press outside the client area closes the calendar without a pick.
    case Part::Outside: return Outcome::Cancelled;
    case Part::Previous:
    case Part::Next: {
        // Starts from the 1st so that stepping a month doesn't depend on the selected day;
        // ShowMonth refuses a month outside the range.
        CalendarDate shown = CalendarDate{m_shownYear, m_shownMonth, 1}.AddMonths(hit.part == Part::Next ? 1 : -1);
        ShowMonth(shown.year, shown.month, sink);
        return Outcome::None;
    }
    case Part::Day: {
        Cell cell = CellAt(hit.cell);
        // Days outside the range ignore the click and keep the calendar open.
        if (!cell.enabled)
            return Outcome::None;
        // The clicked day may belong to the month before or after; Select then shows that month.
        Select(cell.date, sink);
        return Outcome::Picked;
    }
    case Part::Nowhere: break;
    }
    return Outcome::None;
}

SIZE MonthCalModel::SizeFor(int cellWidth, int lineHeight)
{
    // For example cellWidth 30 and lineHeight 16 give 7 * 30 + 4 = 214 wide and 24 + 20 + 6 * 20 +
    // 4 = 168 high.
    return SIZE{kColumns * cellWidth + 2 * kMargin,
                TitleHeight(lineHeight) + HeaderHeight(lineHeight) + kRows * RowHeight(lineHeight) + 2 * kMargin};
}

void MonthCalModel::Layout(const RECT& client, int lineHeight)
{
    m_client = client;
    int left = client.left + kMargin;
    int right = client.right - kMargin;
    int top = client.top + kMargin;
    int titleHeight = TitleHeight(lineHeight);
    m_title = RECT{left, top, right, top + titleHeight};
    // The arrow buttons are squares as tall as the title, but never wider than half the usable
    // width, so the two can't cross.
    int arrow = std::min(titleHeight, std::max(0, (right - left) / 2));
    m_previous = RECT{left, top, left + arrow, top + titleHeight};
    m_next = RECT{right - arrow, top, right, top + titleHeight};
    m_headerTop = m_title.bottom;
    m_gridTop = m_headerTop + HeaderHeight(lineHeight);
    // At least 1 pixel, so HitTest never divides by zero in a client too small for the grid.
    m_cellWidth = std::max(1, (right - left) / kColumns);
    m_cellHeight = std::max(1, (client.bottom - kMargin - m_gridTop) / kRows);
}

RECT MonthCalModel::HeaderRect(int column) const
{
    // Columns start at the title's left edge, which already includes the margin.
    int x = m_title.left + column * m_cellWidth;
    return RECT{x, m_headerTop, x + m_cellWidth, m_gridTop};
}

RECT MonthCalModel::CellRect(int index) const
{
    int x = m_title.left + (index % kColumns) * m_cellWidth;
    int y = m_gridTop + (index / kColumns) * m_cellHeight;
    return RECT{x, y, x + m_cellWidth, y + m_cellHeight};
}

// Tests in order: outside the client, the two arrows, then the day grid; anything else, such as
// the title text, the header or the margins, is Nowhere.
MonthCalModel::Hit MonthCalModel::HitTest(POINT pt) const
{
    if (!PtInRect(&m_client, pt))
        return Hit{Part::Outside, -1};
    if (PtInRect(&m_previous, pt))
        return Hit{Part::Previous, -1};
    if (PtInRect(&m_next, pt))
        return Hit{Part::Next, -1};
    // Integer division truncates toward zero, so points left of or above the grid would land in
    // column or row 0; the check below rules them out first.
    int column = (pt.x - m_title.left) / m_cellWidth;
    int row = (pt.y - m_gridTop) / m_cellHeight;
    // The right and bottom margins give a column or row of kColumns or kRows and fall through.
    if (pt.y >= m_gridTop && pt.x >= m_title.left && column < kColumns && row < kRows)
        return Hit{Part::Day, row * kColumns + column};
    return Hit{};
}

// Needs a model already laid out for this client rectangle.
void PaintMonthCal(HDC dc, const MonthCalModel& model, const RECT& client)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

    RECT title = model.TitleRect();
    FillRect(dc, &title, GetSysColorBrush(COLOR_ACTIVECAPTION));
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    std::string caption = model.Title();
    DrawText(dc, caption.c_str(), -1, &title, kCentred);
    CalendarDate shown{model.ShownYear(), model.ShownMonth(), 1};
    CalendarDate before = shown.AddMonths(-1), after = shown.AddMonths(+1);
    RECT previous = model.PreviousRect(), next = model.NextRect();
    DrawFrameControl(dc, &previous, DFC_SCROLL,
                     DFCS_SCROLLLEFT | (model.CanShow(before.year, before.month) ? 0U : DFCS_INACTIVE));
    DrawFrameControl(dc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT | (model.CanShow(after.year, after.month) ? 0U : DFCS_INACTIVE));

    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int column = 0; column < MonthCalModel::kColumns; ++column) {
        RECT r = model.HeaderRect(column);
        // Shows each day name's first three characters, starting from the model's first weekday.
        std::string name = std::string(CalendarDate::DayName((model.FirstDay() + column) % 7)).substr(0, 3);
        DrawText(dc, name.c_str(), -1, &r, kCentred);
    }
    RECT rule = model.HeaderRect(0);
    // The old pen is kept here and put back only after the day loop, which swaps in the today pen.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, rule.left, rule.bottom - 1, nullptr);
    LineTo(dc, model.HeaderRect(MonthCalModel::kColumns - 1).right, rule.bottom - 1);

    // Made once per paint and deleted at the end, after the old pen is selected back into the DC.
    HPEN todayPen = CreatePen(PS_SOLID, 1, RGB(192, 0, 0));
    for (int i = 0; i < MonthCalModel::kCells; ++i) {
        MonthCalModel::Cell cell = model.CellAt(i);
        RECT r = model.CellRect(i);
        bool selected = cell.date == model.Selected();
        if (selected)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Selection wins over everything; other months' days and out-of-range days are both grey.
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                     : cell.inMonth && cell.enabled ? COLOR_WINDOWTEXT
                                                                    : COLOR_GRAYTEXT));
        std::string number = std::to_string(cell.date.day);
        DrawText(dc, number.c_str(), -1, &r, kCentred);
        if (cell.date == model.Today()) {
            SelectObject(dc, todayPen);
            // The null brush makes Ellipse draw only a ring, so the day number stays visible.
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Ellipse(dc, r.left + 1, r.top, r.right - 1, r.bottom);
            SelectObject(dc, oldBrush);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(todayPen);
}

}  // namespace platform::ui
