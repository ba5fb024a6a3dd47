#pragma once
// A month calendar apart from its window: one month shown as six weeks, the selected day, today,
// the range days are held to, and the mouse and keys that move the selection, change the month,
// pick a day or cancel. It notifies nobody: the window around it hands the outcome on.

#include "platform/ui/controls/CalendarDate.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/MonthCalDefs.h"

namespace platform::ui {

class MonthCalModel {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows;

    struct Cell {
        CalendarDate date;
        bool inMonth = false;  // false for the greyed days of the months before and after
        bool enabled = false;  // inside the range
    };
    enum class Outcome { None, Picked, Cancelled };
    enum class Part { Nowhere, Previous, Next, Day, Outside };
    struct Hit {
        Part part = Part::Nowhere;
        int cell = -1;
    };

    MonthCalModel();

    // 0 = Sunday; the weekday of the first column.
    void SetFirstDay(int dayOfWeek);
    int FirstDay() const { return m_firstDay; }
    // The locale's first day of the week when LC_TIME names one, else Sunday.
    static int LocaleFirstDay();

    void SetToday(CalendarDate today) { m_today = today; }
    CalendarDate Today() const { return m_today; }

    // MCM_SETCURSEL: a valid date inside the range is selected and its month shown; others are refused.
    bool SetCurSel(const SYSTEMTIME& time);
    SYSTEMTIME CurSel() const { return m_selected.ToSystemTime(); }
    CalendarDate Selected() const { return m_selected; }
    // MCM_SETRANGE / MCM_GETRANGE with the picker's GDTR_* flags; only the dates count.
    bool SetRange(UINT flags, const SYSTEMTIME* limits);
    UINT GetRange(SYSTEMTIME* limits) const;
    bool InRange(CalendarDate date) const;

    int ShownYear() const { return m_shownYear; }
    int ShownMonth() const { return m_shownMonth; }
    std::string Title() const;  // "February 2024"
    // Shows another month; a month with no day inside the range is refused.
    bool ShowMonth(int year, int month, ControlSink& sink);
    bool CanShow(int year, int month) const;
    Cell CellAt(int index) const;

    // Arrows move a day or a week, PageUp/PageDown a month, Home/End to the month's ends (the
    // selection is held to the range); Return picks the selected day, Escape cancels.
    Outcome KeyDown(UINT vk, ControlSink& sink);
    // A day inside the range is picked, the arrows change the month, a press outside cancels.
    Outcome ButtonDown(POINT pt, ControlSink& sink);

    // The size that shows a month whose cells are cellWidth wide and lines lineHeight high.
    static SIZE SizeFor(int cellWidth, int lineHeight);
    void Layout(const RECT& client, int lineHeight);
    Hit HitTest(POINT pt) const;
    RECT TitleRect() const { return m_title; }
    RECT PreviousRect() const { return m_previous; }
    RECT NextRect() const { return m_next; }
    RECT HeaderRect(int column) const;
    RECT CellRect(int index) const;

private:
    CalendarDate FirstCellDate() const;
    CalendarDate Clamped(CalendarDate date) const;
    void Select(CalendarDate date, ControlSink& sink);

    int m_firstDay = 0;
    CalendarDate m_today;
    CalendarDate m_selected;
    int m_shownYear = 1970;
    int m_shownMonth = 1;
    UINT m_rangeFlags = 0;
    CalendarDate m_min;
    CalendarDate m_max;
    RECT m_client{0, 0, 0, 0};
    RECT m_title{0, 0, 0, 0};
    RECT m_previous{0, 0, 0, 0};
    RECT m_next{0, 0, 0, 0};
    int m_headerTop = 0;
    int m_gridTop = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
};

// Paints the title with its arrows, the weekday header and the days: other months' days and days
// outside the range greyed, the selected day highlighted, today circled.
void PaintMonthCal(HDC dc, const MonthCalModel& model, const RECT& client);

}  // namespace platform::ui
