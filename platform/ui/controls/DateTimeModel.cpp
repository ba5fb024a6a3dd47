/*
 * Keeps a date picker's value, its parsed format and its drop-down state apart from any window,
 * and paints it. SetFormat cuts the format into literal and value fields and picks the first
 * editable one; keys, typed digits and clicks then select a field or change the value. Every
 * change runs through Change, which keeps the day inside its month, holds the value to the
 * optional range, and only on a real difference invalidates and sends DTN_DATETIMECHANGE through
 * the caller's ControlSink. Layout must run before ButtonDown or PaintDateTime can use field and
 * button positions.
 */
#include "platform/ui/controls/DateTimeModel.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/ui/Input.h"
#include "platform/ui/controls/CalendarDate.h"

namespace platform::ui {

namespace {

constexpr UINT kF4 = 0x73;
constexpr int kMinYear = 1601;
constexpr int kMaxYear = 9999;

// Compares year down to second only, so milliseconds and the day of the week never make two values
// differ or order them.
auto Key(const SYSTEMTIME& t) { return std::tie(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond); }
bool Before(const SYSTEMTIME& a, const SYSTEMTIME& b) { return Key(a) < Key(b); }
bool Same(const SYSTEMTIME& a, const SYSTEMTIME& b) { return Key(a) == Key(b); }

SYSTEMTIME WithDayOfWeek(SYSTEMTIME t)
{
    // The day of the week is always recomputed from the date, and milliseconds are dropped, so
    // stored values never carry stale or sub-second parts.
    t.wDayOfWeek = static_cast<WORD>(CalendarDate::Of(t).DayOfWeek());
    t.wMilliseconds = 0;
    return t;
}

void HoldDay(SYSTEMTIME& t)
{
    // Stepping a month or year can leave a day the new month lacks; e.g. January 31 stepped to
    // February 2023 becomes February 28.
    t.wDay = static_cast<WORD>(std::min<int>(t.wDay, DateTimeModel::DaysInMonth(t.wYear, t.wMonth)));
}

// Cyclic wrap into lo..hi even for negative input: Wrap(0, 1, 12) is 1 + ((-1 % 12) + 12) % 12 =
// 12, and Wrap(13, 1, 12) is 1.
int Wrap(int value, int lo, int hi) { return lo + ((value - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); }

std::string Number(int value, int width)
{
    char buffer[16];
    // Width 2 or more pads to two digits, so "dd" shows 5 as "05"; wider numbers such as a year
    // are never cut.
    std::snprintf(buffer, sizeof buffer, width >= 2 ? "%02d" : "%d", value);
    return buffer;
}

}  // namespace

DateTimeModel::DateTimeModel()
{
    // Starts at the local time with the short-date format, so a new model always has a value and a
    // selected field.
    GetLocalTime(&m_time);
    m_time = WithDayOfWeek(m_time);
    SetFormat(nullptr);
}

int DateTimeModel::DaysInMonth(int year, int month) { return CalendarDate::DaysInMonth(year, month); }

bool DateTimeModel::IsValid(const SYSTEMTIME& t)
{
    return t.wYear >= kMinYear && t.wYear <= kMaxYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60;
}

void DateTimeModel::SetFormat(const char* format)
{
    std::string f = format && *format ? format : "M/d/yyyy";
    m_fields.clear();
    auto literal = [&](const std::string& text) {
        // Adjacent literal pieces merge into one field, so "d'. 'MMM" yields three fields, not
        // four.
        if (m_fields.empty() || m_fields.back().kind != Kind::Literal)
            m_fields.push_back(Field{});
        m_fields.back().text += text;
    };
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        if (c == '\'') {
            // A doubled quote outside quoted text stands for a single quote.
            if (i + 1 < f.size() && f[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            std::string text;
            for (++i; i < f.size(); ++i) {
                // Inside quoted text a doubled quote adds one quote and skips its partner; a
                // single quote ends the text.
                if (f[i] == '\'' && i + 1 < f.size() && f[i + 1] == '\'')
                    text += f[i++];
                else if (f[i] == '\'')
                    break;
                else
                    text += f[i];
            }
            ++i;  // the closing quote (an unclosed one runs to the end)
            literal(text);
            continue;
        }
        // A run of one letter is a single field: "MMMM" counts 4 and becomes a MonthName, "MM" a
        // Month; a run of any other character is literal text.
        size_t run = f.find_first_not_of(c, i);
        int count = static_cast<int>((run == std::string::npos ? f.size() : run) - i);
        Kind kind = Kind::Literal;
        switch (c) {
        case 'd': kind = count >= 3 ? Kind::DayName : Kind::Day; break;
        case 'M': kind = count >= 3 ? Kind::MonthName : Kind::Month; break;
        case 'y': kind = Kind::Year; break;
        case 'h': kind = Kind::Hour12; break;
        case 'H': kind = Kind::Hour24; break;
        case 'm': kind = Kind::Minute; break;
        case 's': kind = Kind::Second; break;
        case 't': kind = Kind::AmPm; break;
        default: break;
        }
        if (kind == Kind::Literal) {
            literal(f.substr(i, count));
        } else {
            Field field;
            field.kind = kind;
            // Widths above 4 are cut to 4, so "yyyyy" behaves like "yyyy".
            field.width = std::min(count, 4);
            m_fields.push_back(field);
        }
        i += count;
    }
    // The first field that can be edited becomes selected; a format with only literals and day
    // names leaves -1, and key and character input then do nothing.
    m_selected = -1;
    for (int j = 0; j < static_cast<int>(m_fields.size()) && m_selected < 0; ++j)
        if (Editable(j))
            m_selected = j;
    m_typed = m_typedValue = 0;
}

std::string DateTimeModel::FieldText(int index) const
{
    const Field& f = m_fields.at(index);
    const SYSTEMTIME& t = m_time;
    switch (f.kind) {
    case Kind::Literal: return f.text;
    case Kind::Day: return Number(t.wDay, f.width);
    case Kind::DayName: {
        // The modulo keeps an out-of-range day of the week from indexing past the seven names.
        std::string name = CalendarDate::DayName(t.wDayOfWeek % 7);
        return f.width >= 4 ? name : name.substr(0, 3);
    }
    case Kind::Month: return Number(t.wMonth, f.width);
    case Kind::MonthName: {
        std::string name = CalendarDate::MonthName(t.wMonth);
        return f.width >= 4 ? name : name.substr(0, 3);
    }
    // "y" shows the last digit, "yy" the last two, and three or more letters the full year.
    case Kind::Year: return f.width == 1 ? Number(t.wYear % 10, 1) : f.width == 2 ? Number(t.wYear % 100, 2) : Number(t.wYear, 4);
    // Midnight and noon both show 12; hour 13 shows 1.
    case Kind::Hour12: return Number(t.wHour % 12 == 0 ? 12 : t.wHour % 12, f.width);
    case Kind::Hour24: return Number(t.wHour, f.width);
    case Kind::Minute: return Number(t.wMinute, f.width);
    case Kind::Second: return Number(t.wSecond, f.width);
    // A single "t" shows only the first letter, "A" or "P".
    case Kind::AmPm: return std::string(t.wHour < 12 ? "AM" : "PM", f.width >= 2 ? 2 : 1);
    }
    return {};
}

std::string DateTimeModel::Text() const
{
    std::string text;
    for (int i = 0; i < static_cast<int>(m_fields.size()); ++i)
        text += FieldText(i);
    return text;
}

bool DateTimeModel::Editable(int index) const
{
    Kind k = m_fields[index].kind;
    return k != Kind::Literal && k != Kind::DayName;
}

SYSTEMTIME DateTimeModel::Clamped(SYSTEMTIME t) const
{
    // A value earlier than the minimum becomes the minimum, and then a value later than the
    // maximum becomes the maximum; flags without a limit leave the value alone.
    if ((m_rangeFlags & GDTR_MIN) && Before(t, m_min))
        t = m_min;
    if ((m_rangeFlags & GDTR_MAX) && Before(m_max, t))
        t = m_max;
    return WithDayOfWeek(t);
}

bool DateTimeModel::SetTime(const SYSTEMTIME& time)
{
    if (!IsValid(time))
        return false;
    // Only a valid value is stored, held to the range, and no notification is sent; any partly
    // typed number is dropped.
    m_time = Clamped(time);
    m_typed = m_typedValue = 0;
    return true;
}

bool DateTimeModel::SetRange(UINT flags, const SYSTEMTIME* limits)
{
    // Null limits are refused when any flag is set; zero flags with null limits clear the range.
    if (!limits && flags)
        return false;
    if (((flags & GDTR_MIN) && !IsValid(limits[0])) || ((flags & GDTR_MAX) && !IsValid(limits[1])))
        return false;
    // Bits other than GDTR_MIN and GDTR_MAX are dropped, and the current value is held to the new
    // range without notifying.
    m_rangeFlags = flags & (GDTR_MIN | GDTR_MAX);
    if (m_rangeFlags & GDTR_MIN)
        m_min = WithDayOfWeek(limits[0]);
    if (m_rangeFlags & GDTR_MAX)
        m_max = WithDayOfWeek(limits[1]);
    m_time = Clamped(m_time);
    return true;
}

UINT DateTimeModel::GetRange(SYSTEMTIME* limits) const
{
    if (limits) {
        // A limit that is not set is reported as an all-zero SYSTEMTIME.
        limits[0] = (m_rangeFlags & GDTR_MIN) ? m_min : SYSTEMTIME{};
        limits[1] = (m_rangeFlags & GDTR_MAX) ? m_max : SYSTEMTIME{};
    }
    return m_rangeFlags;
}

void DateTimeModel::Change(SYSTEMTIME time, ControlSink& sink)
{
    HoldDay(time);
    time = Clamped(time);
    // Nothing is repainted or sent when holding the value to the range brings it back to where it
    // was.
    if (Same(time, m_time))
        return;
    m_time = time;
    sink.Invalidate(nullptr);
    sink.Notify(Notice{DTN_DATETIMECHANGE});
}

void DateTimeModel::PickDate(const SYSTEMTIME& date, ControlSink& sink)
{
    SYSTEMTIME t = m_time;
    t.wYear = date.wYear;
    t.wMonth = date.wMonth;
    t.wDay = date.wDay;
    // The picked date with the current time of day must still be a valid date, or the pick is
    // ignored.
    if (IsValid(t))
        Change(t, sink);
}

void DateTimeModel::DropDown(ControlSink& sink)
{
    // Opening or closing twice in a row sends only one notification.
    if (m_dropped)
        return;
    m_dropped = true;
    sink.Invalidate(nullptr);
    sink.Notify(Notice{DTN_DROPDOWN});
}

void DateTimeModel::CloseUp(ControlSink& sink)
{
    if (!m_dropped)
        return;
    m_dropped = false;
    sink.Invalidate(nullptr);
    sink.Notify(Notice{DTN_CLOSEUP});
}

void DateTimeModel::Select(int index, ControlSink& sink)
{
    // A partly typed number is dropped even when the same field is chosen again.
    m_typed = m_typedValue = 0;
    if (index == m_selected)
        return;
    m_selected = index;
    sink.Invalidate(nullptr);
}

void DateTimeModel::Move(int step, ControlSink& sink)
{
    int n = static_cast<int>(m_fields.size());
    if (m_selected < 0)
        return;
    // Walks up to n places in the step's direction, wrapping round; with fields M / d / yyyy and M
    // selected, step -1 lands on yyyy. Only the selected field itself can end the search, so an
    // editable field is always found.
    for (int i = 1; i <= n; ++i) {
        int index = ((m_selected + step * i) % n + n) % n;
        if (Editable(index)) {
            Select(index, sink);
            return;
        }
    }
}

void DateTimeModel::Step(int delta, ControlSink& sink)
{
    if (m_selected < 0)
        return;
    SYSTEMTIME t = m_time;
    switch (m_fields[m_selected].kind) {
    // Days wrap within the current month, and months wrap without touching the year; the year is
    // clamped to 1601..9999 instead.
    case Kind::Day: t.wDay = static_cast<WORD>(Wrap(t.wDay + delta, 1, DaysInMonth(t.wYear, t.wMonth))); break;
    case Kind::Month:
    case Kind::MonthName: t.wMonth = static_cast<WORD>(Wrap(t.wMonth + delta, 1, 12)); break;
    case Kind::Year: t.wYear = static_cast<WORD>(std::clamp(t.wYear + delta, kMinYear, kMaxYear)); break;
    // Twelve-hour stepping keeps the half of the day: 11 AM plus one gives 0 + Wrap(12, 0, 11) =
    // 0, midnight, not noon.
    case Kind::Hour12: t.wHour = static_cast<WORD>((t.wHour >= 12 ? 12 : 0) + Wrap(t.wHour % 12 + delta, 0, 11)); break;
    case Kind::Hour24: t.wHour = static_cast<WORD>(Wrap(t.wHour + delta, 0, 23)); break;
    case Kind::Minute: t.wMinute = static_cast<WORD>(Wrap(t.wMinute + delta, 0, 59)); break;
    case Kind::Second: t.wSecond = static_cast<WORD>(Wrap(t.wSecond + delta, 0, 59)); break;
    // The AM/PM field flips by twelve hours whatever the sign of delta.
    case Kind::AmPm: t.wHour = static_cast<WORD>((t.wHour + 12) % 24); break;
    default: return;
    }
    m_typed = m_typedValue = 0;
    Change(t, sink);
}

void DateTimeModel::KeyDown(UINT vk, bool alt, ControlSink& sink)
{
    // Alt with any key other than Up or Down is ignored.
    if (alt && vk != VK_DOWN && vk != VK_UP)
        return;
    if (vk == kF4 || alt) {
        if (m_dropped)
            CloseUp(sink);
        else
            DropDown(sink);
        return;
    }
    switch (vk) {
    case VK_UP: Step(+1, sink); break;
    case VK_DOWN: Step(-1, sink); break;
    case VK_LEFT: Move(-1, sink); break;
    case VK_RIGHT: Move(+1, sink); break;
    case VK_ESCAPE:
    case VK_RETURN: CloseUp(sink); break;
    default: break;
    }
}

void DateTimeModel::Char(char ch, ControlSink& sink)
{
    if (m_selected < 0)
        return;
    const Field& field = m_fields[m_selected];
    SYSTEMTIME t = m_time;
    if (field.kind == Kind::AmPm) {
        // Setting bit 0x20 folds 'A' and 'P' to lower case; other characters leave the hour alone.
        char c = static_cast<char>(ch | 0x20);
        if (c == 'a' && t.wHour >= 12)
            t.wHour = static_cast<WORD>(t.wHour - 12);
        else if (c == 'p' && t.wHour < 12)
            t.wHour = static_cast<WORD>(t.wHour + 12);
        Change(t, sink);
        return;
    }
    if (ch < '0' || ch > '9')
        return;
    // Digits pile up across keystrokes: typing 1 then 2 into a month gives 12.
    m_typedValue = m_typedValue * 10 + (ch - '0');
    ++m_typed;
    int value = m_typedValue;
    bool fullYear = field.kind == Kind::Year && field.width >= 3;
    int digits = fullYear ? 4 : 2;
    int lo = 0, hi = 0;
    switch (field.kind) {
    case Kind::Day: lo = 1, hi = DaysInMonth(t.wYear, t.wMonth); break;
    case Kind::Month:
    case Kind::MonthName: lo = 1, hi = 12; break;
    case Kind::Year: lo = fullYear ? kMinYear : 0, hi = fullYear ? kMaxYear : 99; break;
    case Kind::Hour12: lo = 1, hi = 12; break;
    case Kind::Hour24: lo = 0, hi = 23; break;
    case Kind::Minute:
    case Kind::Second: lo = 0, hi = 59; break;
    default: return;
    }
    // A year is taken once all its digits are typed; other fields as soon as the number fits.
    bool done = m_typed >= digits || (field.kind != Kind::Year && value * 10 > hi);
    // A month typed as 1 is taken at once (10 is not above 12, so the field stays open for a
    // second digit); a 3 is taken and ends the field since 30 exceeds 12. A day typed as 3 then 4
    // in a 31-day month is refused, yet two digits still end the field.
    bool take = value >= lo && value <= hi && (field.kind != Kind::Year || done);
    if (take) {
        switch (field.kind) {
        case Kind::Day: t.wDay = static_cast<WORD>(value); break;
        case Kind::Month:
        case Kind::MonthName: t.wMonth = static_cast<WORD>(value); break;
        // Two-digit years below 50 fall in the 2000s and others in the 1900s: 07 gives 2007, 85
        // gives 1985.
        case Kind::Year: t.wYear = static_cast<WORD>(fullYear ? value : value < 50 ? 2000 + value : 1900 + value); break;
        // Typed 12 becomes 0 plus the current half-day offset, so it keeps AM or PM.
        case Kind::Hour12: t.wHour = static_cast<WORD>((t.wHour >= 12 ? 12 : 0) + value % 12); break;
        case Kind::Hour24: t.wHour = static_cast<WORD>(value); break;
        case Kind::Minute: t.wMinute = static_cast<WORD>(value); break;
        case Kind::Second: t.wSecond = static_cast<WORD>(value); break;
        default: break;
        }
        Change(t, sink);
    }
    if (done) {
        m_typed = m_typedValue = 0;
        Move(+1, sink);
    }
}

void DateTimeModel::KillFocus(ControlSink& sink)
{
    m_typed = m_typedValue = 0;
    CloseUp(sink);
}

void DateTimeModel::Layout(const Measure& measure, const RECT& client, int buttonWidth)
{
    // The button takes buttonWidth at the right edge but never starts left of the client area.
    m_button = RECT{std::max(client.left, client.right - buttonWidth), client.top, client.right, client.bottom};
    int x = client.left + 2;
    for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) {
        m_fields[i].left = x;
        // Widths come from the text at the time of the call, so a value whose fields grow or
        // shrink keeps the old positions until Layout runs again.
        x += measure(FieldText(i));
        m_fields[i].right = x;
    }
}

void DateTimeModel::ButtonDown(POINT pt, ControlSink& sink)
{
    if (PtInRect(&m_button, pt)) {
        if (m_dropped)
            CloseUp(sink);
        else
            DropDown(sink);
        return;
    }
    // The editable field nearest the pointer.
    int best = -1, bestDistance = 0;
    for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) {
        if (!Editable(i))
            continue;
        const Field& f = m_fields[i];
        // Distance to the field's span with right exclusive: a field from 10 to 30 is at distance
        // 5 from x 5, 0 at x 29 and 1 at x 30; on a tie the earlier field wins.
        int distance = pt.x < f.left ? f.left - pt.x : pt.x >= f.right ? pt.x - f.right + 1 : 0;
        if (best < 0 || distance < bestDistance)
            best = i, bestDistance = distance;
    }
    if (best >= 0)
        Select(best, sink);
}

void PaintDateTime(HDC dc, const DateTimeModel& model, const RECT& client, bool focused, bool enabled)
{
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    const auto& fields = model.Fields();
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        RECT r{fields[i].left, client.top, fields[i].right, client.bottom};
        // The selection is highlighted only while the control is both focused and enabled.
        bool highlight = focused && enabled && i == model.Selected();
        if (highlight)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        std::string text = model.FieldText(i);
        DrawText(dc, text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    RECT button = model.ButtonRect();
    // The button draws pushed and flat while the calendar is dropped, and inactive when the
    // control is disabled.
    DrawFrameControl(dc, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (model.Dropped() ? DFCS_PUSHED | DFCS_FLAT : 0U) | (enabled ? 0U : DFCS_INACTIVE));
}

}  // namespace platform::ui
