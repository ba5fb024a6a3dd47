// The "SysMonthCal32" procedure: MonthCalModel in a window. As the date picker's drop-down it is a
// popup owned by the picker, which keeps the focus and passes it keys; while open it holds the
// capture, so that a press anywhere else closes it, and it tells the picker with kCalendarClosed.

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/controls/MonthCalModel.h"
#include "platform/ui/controls/MonthCalShared.h"

namespace platform::ui {

namespace {

struct MonthCalState : ControlState {
    MonthCalModel model;
    HWND picker = nullptr;  // the date picker it drops from (a popup's owner is the picker's top-level)
};

// The model only repaints; its outcomes are handed on by HandOn.
class MonthCalSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    LRESULT Notify(const Notice&) override { return 0; }
};

int LineHeight(HWND hwnd) { return FontMetrics(ControlFont(hwnd)).tmHeight; }

// Wide enough for the widest weekday abbreviation, with room around it.
int CellWidth(HWND hwnd)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
    int width = 0;
    for (int day = 0; day < 7; ++day) {
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, CalendarDate::DayName(day), 3, &size);
        width = std::max<int>(width, size.cx);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return width + 8;
}

void Layout(HWND hwnd, MonthCalModel& model)
{
    RECT client;
    GetClientRect(hwnd, &client);
    model.Layout(client, LineHeight(hwnd));
}

// The outcome goes to the picker, which may destroy this window before the call returns.
void HandOn(HWND picker, MonthCalModel::Outcome outcome)
{
    if (outcome != MonthCalModel::Outcome::None && picker)
        SendMessage(picker, kCalendarClosed, outcome == MonthCalModel::Outcome::Picked, 0);
}

LRESULT MonthCalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto state = std::make_shared<MonthCalState>();
        state->picker = static_cast<HWND>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        SetState(hwnd, state);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<MonthCalState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    MonthCalModel& m = s->model;
    MonthCalSink sink(hwnd);
    switch (message) {
    case WM_CREATE:
        m.SetFirstDay(MonthCalModel::LocaleFirstDay());
        return 0;
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) {
            RECT client;
            GetClientRect(hwnd, &client);
            Layout(hwnd, m);
            PaintMonthCal(dc, m, client);
        });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        Layout(hwnd, m);
        HandOn(s->picker, m.ButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, sink));
        return 0;
    }
    case WM_LBUTTONUP:
        // The release of the press that opened the calendar keeps it open and captured.
        if (IsWindowVisible(hwnd) && GetCapture() != hwnd)
            SetCapture(hwnd);
        return 0;
    case WM_KEYDOWN:
        HandOn(s->picker, m.KeyDown(static_cast<UINT>(wParam), sink));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_MOUSEACTIVATE:
        return 3;  // MA_NOACTIVATE: the picker keeps the focus
    case MCM_GETCURSEL:
        if (!lParam)
            return FALSE;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = m.CurSel();
        return TRUE;
    case MCM_SETCURSEL: {
        bool ok = lParam && m.SetCurSel(*reinterpret_cast<const SYSTEMTIME*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok;
    }
    case MCM_SETRANGE: {
        bool ok = m.SetRange(static_cast<UINT>(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok;
    }
    case MCM_GETRANGE:
        return m.GetRange(reinterpret_cast<SYSTEMTIME*>(lParam));
    case MCM_GETMINREQRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return FALSE;
        SIZE size = MonthCalModel::SizeFor(CellWidth(hwnd), LineHeight(hwnd));
        *r = RECT{0, 0, size.cx, size.cy};
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterMonthCalClass() { RegisterBuiltInClass(MONTHCAL_CLASS, &MonthCalProc); }

}  // namespace platform::ui
