#pragma once
// A date and time picker apart from its window: the value, its custom format cut into fields with
// one selected, keys that step, type into and move between fields, the range the value is held
// to, and the drop-down state. Every change of the value tells DTN_DATETIMECHANGE.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DateTimeDefs.h"

namespace platform::ui {

class DateTimeModel {
public:
    enum class Kind { Literal, Day, DayName, Month, MonthName, Year, Hour12, Hour24, Minute, Second, AmPm };
    struct Field {
        Kind kind = Kind::Literal;
        int width = 0;     // letters in the format (dd = 2, yyyy = 4)
        std::string text;  // a literal's text
        int left = 0;      // laid out, client x
        int right = 0;
    };
    using Measure = std::function<int(const std::string&)>;

    DateTimeModel();

    // DTM_SETFORMAT: d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy, h, hh, H, HH, m, mm, s, ss,
    // t, tt and 'quoted text' ('' is a quote); any other character stands as it is. Empty or null
    // gives the short date "M/d/yyyy".
    void SetFormat(const char* format);
    const std::vector<Field>& Fields() const { return m_fields; }
    std::string FieldText(int index) const;
    std::string Text() const;
    int Selected() const { return m_selected; }  // index into Fields(); -1 when none is editable

    const SYSTEMTIME& Time() const { return m_time; }
    // A valid date is taken (held to the range) and tells nobody; a bad one is refused.
    bool SetTime(const SYSTEMTIME& time);
    // GDTR_* bits of the limits set; limits[0] is the minimum, limits[1] the maximum.
    bool SetRange(UINT flags, const SYSTEMTIME* limits);
    UINT GetRange(SYSTEMTIME* limits) const;

    // A day picked in the drop-down calendar: the date changes, the time of day stays (held to the
    // range), and DTN_DATETIMECHANGE is told only when the value changed.
    void PickDate(const SYSTEMTIME& date, ControlSink& sink);

    bool Dropped() const { return m_dropped; }
    void DropDown(ControlSink& sink);
    void CloseUp(ControlSink& sink);

    // F4 or Alt+Down/Up opens and closes the drop-down; Return and Escape close it.
    void KeyDown(UINT vk, bool alt, ControlSink& sink);
    void Char(char ch, ControlSink& sink);
    void KillFocus(ControlSink& sink);

    // Places the fields from the left edge (after a margin) and the drop-down button at the right.
    void Layout(const Measure& measure, const RECT& client, int buttonWidth);
    RECT ButtonRect() const { return m_button; }
    void ButtonDown(POINT pt, ControlSink& sink);

    static bool IsValid(const SYSTEMTIME& time);
    static int DaysInMonth(int year, int month);

private:
    bool Editable(int index) const;
    void Select(int index, ControlSink& sink);
    void Move(int step, ControlSink& sink);
    void Step(int delta, ControlSink& sink);
    void Change(SYSTEMTIME time, ControlSink& sink);
    SYSTEMTIME Clamped(SYSTEMTIME time) const;

    std::vector<Field> m_fields;
    SYSTEMTIME m_time{};
    SYSTEMTIME m_min{};
    SYSTEMTIME m_max{};
    UINT m_rangeFlags = 0;
    int m_selected = -1;
    int m_typed = 0;        // digits typed into the selected field so far
    int m_typedValue = 0;
    bool m_dropped = false;
    RECT m_button{0, 0, 0, 0};
};

// Paints the field, the selected part in the highlight colour while focused, and the drop-down button.
void PaintDateTime(HDC dc, const DateTimeModel& model, const RECT& client, bool focused, bool enabled);

}  // namespace platform::ui
