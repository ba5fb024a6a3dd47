// The "SysDateTimePick32" procedure: DateTimeModel in a window. Its drop-down is a "SysMonthCal32"
// popup made when the drop-down opens (so DTN_DROPDOWN can hand it out through DTM_GETMONTHCAL) and
// destroyed when it closes; the picker keeps the focus and passes the calendar its keys.

#include <algorithm>

#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/DateTimeModel.h"
#include "platform/ui/controls/MonthCalDefs.h"
#include "platform/ui/controls/MonthCalShared.h"

namespace platform::ui {

namespace {

constexpr UINT kF4 = 0x73;

struct DateTimeState : ControlState {
    DateTimeModel model;
    HWND calendar = nullptr;  // the open drop-down
    bool focused = false;
};

// The calendar, hidden, showing the picker's date and range in the picker's font.
HWND CreateCalendar(HWND hwnd, const DateTimeModel& model)
{
    HWND calendar = CreateWindowEx(WS_EX_TOOLWINDOW, MONTHCAL_CLASS, nullptr, WS_POPUP | WS_BORDER, 0, 0, 100, 100, hwnd,
                                   nullptr, nullptr, hwnd);
    if (!calendar)
        return nullptr;
    SendMessage(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(hwnd)), FALSE);
    SYSTEMTIME limits[2];
    UINT flags = model.GetRange(limits);
    SendMessage(calendar, MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(limits));
    SYSTEMTIME time = model.Time();
    SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
    return calendar;
}

// Below the field, or above it when the screen ends too soon; its right edge on the field's with
// DTS_RIGHTALIGN.
void PlaceCalendar(HWND hwnd, HWND calendar)
{
    RECT needed{0, 0, 0, 0}, window, client, field;
    SendMessage(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&needed));
    GetWindowRect(calendar, &window);
    GetClientRect(calendar, &client);
    int width = needed.right + (window.right - window.left) - client.right;
    int height = needed.bottom + (window.bottom - window.top) - client.bottom;
    GetWindowRect(hwnd, &field);
    SIZE screen = CurrentDisplay().ScreenSize();
    int x = (GetWindowLongPtr(hwnd, GWL_STYLE) & DTS_RIGHTALIGN) ? field.right - width : field.left;
    int y = field.bottom + height <= screen.cy ? field.bottom : field.top - height;
    x = std::clamp<int>(x, 0, std::max<int>(0, screen.cx - width));
    y = std::clamp<int>(y, 0, std::max<int>(0, screen.cy - height));
    SetWindowPos(calendar, HWND_TOP, x, y, width, height, SWP_NOACTIVATE);
}

void DestroyCalendar(DateTimeState& s)
{
    HWND calendar = s.calendar;
    s.calendar = nullptr;
    if (!IsWindow(calendar))
        return;
    if (GetCapture() == calendar)
        ReleaseCapture();
    DestroyWindow(calendar);
}

// Turns the model's notices into messages, and opens and closes the calendar around
// DTN_DROPDOWN and DTN_CLOSEUP. The parent may close the drop-down, or destroy the picker, while it
// is told, so the state is looked up again after each notification.
class DateTimeSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    LRESULT Notify(const Notice& n) override
    {
        auto* s = StateOf<DateTimeState>(m_hwnd);
        if (!s)
            return 0;
        NMHDR header{};
        switch (n.code) {
        case DTN_DATETIMECHANGE: {
            NMDATETIMECHANGE change{{}, static_cast<DWORD>(GDT_VALID), s->model.Time()};
            return SendNotify(m_hwnd, change.nmhdr, n.code);
        }
        case DTN_DROPDOWN: {
            s->calendar = CreateCalendar(m_hwnd, s->model);
            LRESULT result = SendNotify(m_hwnd, header, n.code);
            s = StateOf<DateTimeState>(m_hwnd);
            if (s && s->model.Dropped() && IsWindow(s->calendar)) {
                PlaceCalendar(m_hwnd, s->calendar);
                ShowWindow(s->calendar, SW_SHOWNA);
                SetCapture(s->calendar);
            }
            return result;
        }
        case DTN_CLOSEUP:
            DestroyCalendar(*s);
            return SendNotify(m_hwnd, header, n.code);
        default:
            return SendNotify(m_hwnd, header, n.code);
        }
    }
};

const char* DefaultFormat(DWORD style)
{
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return "h:mm:ss tt";
    if (style & DTS_LONGDATEFORMAT)
        return "dddd, MMMM dd, yyyy";
    return "M/d/yyyy";
}

void Layout(HWND hwnd, DateTimeModel& model)
{
    TextMeasure measure(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    model.Layout([&measure](const std::string& text) { return measure(text); }, client,
                 GetSystemMetrics(SM_CXVSCROLL));
}

LRESULT DateTimeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        SetState(hwnd, std::make_shared<DateTimeState>());
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<DateTimeState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    DateTimeModel& m = s->model;
    DateTimeSink sink(hwnd);
    switch (message) {
    case WM_CREATE:
        m.SetFormat(DefaultFormat(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE))));
        return 0;
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) {
            RECT client;
            GetClientRect(hwnd, &client);
            Layout(hwnd, m);
            PaintDateTime(dc, m, client, s->focused, IsWindowEnabled(hwnd));
        });
        return 0;
    case WM_DESTROY:
        DestroyCalendar(*s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        if (!s->focused)
            m.KillFocus(sink);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        Layout(hwnd, m);
        m.ButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, sink);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam != VK_DOWN && wParam != VK_UP)
            return DefWindowProc(hwnd, message, wParam, lParam);
        [[fallthrough]];
    case WM_KEYDOWN:
        if (m.Dropped() && wParam != kF4 && message == WM_KEYDOWN) {
            // The open calendar moves, picks and cancels; F4 and Alt+arrows close it unchanged.
            if (IsWindow(s->calendar))
                SendMessage(s->calendar, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        m.KeyDown(static_cast<UINT>(wParam), message == WM_SYSKEYDOWN, sink);
        return 0;
    case WM_CHAR:
        if (!m.Dropped())
            m.Char(static_cast<char>(wParam), sink);
        return 0;
    case kCalendarClosed: {
        if (!m.Dropped())
            return 0;
        SYSTEMTIME day{};
        if (wParam && IsWindow(s->calendar) && SendMessage(s->calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&day)))
            m.PickDate(day, sink);
        // The parent told of the change may have closed the drop-down or destroyed the picker.
        if (auto* still = StateOf<DateTimeState>(hwnd))
            still->model.CloseUp(sink);
        return 0;
    }
    case DTM_GETMONTHCAL:
        return reinterpret_cast<LRESULT>(IsWindow(s->calendar) ? s->calendar : nullptr);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m.Dropped() ? DLGC_WANTALLKEYS : 0U);
    case DTM_GETSYSTEMTIME:
        if (!lParam)
            return GDT_ERROR;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = m.Time();
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
        // No "none" state is kept (DTS_SHOWNONE is not drawn), so GDT_NONE is refused.
        auto* time = reinterpret_cast<const SYSTEMTIME*>(lParam);
        bool ok = static_cast<int>(wParam) == GDT_VALID && time && m.SetTime(*time);
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok;
    }
    case DTM_SETFORMAT:
        m.SetFormat(lParam ? reinterpret_cast<const char*>(lParam)
                           : DefaultFormat(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE))));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case DTM_SETRANGE: {
        bool ok = m.SetRange(static_cast<UINT>(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok;
    }
    case DTM_GETRANGE:
        return m.GetRange(reinterpret_cast<SYSTEMTIME*>(lParam));
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterDateTimeClass() { RegisterBuiltInClass(DATETIMEPICK_CLASS, &DateTimeProc); }

}  // namespace platform::ui
