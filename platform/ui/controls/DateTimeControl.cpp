// The "SysDateTimePick32" procedure: DateTimeModel in a window. The drop-down state is told with
// DTN_DROPDOWN and DTN_CLOSEUP; no month calendar pops up, the date is edited in the field.

#include "platform/ui/Input.h"
#include "platform/ui/controls/DateTimeModel.h"

namespace platform::ui {

namespace {

struct DateTimeState : ControlState {
    DateTimeModel model;
    bool focused = false;
};

class DateTimeSink : public WindowSink {
public:
    DateTimeSink(HWND hwnd, const DateTimeModel& model) : WindowSink(hwnd), m_model(model) {}
    LRESULT Notify(const Notice& n) override
    {
        if (n.code == DTN_DATETIMECHANGE) {
            NMDATETIMECHANGE change{{}, static_cast<DWORD>(GDT_VALID), m_model.Time()};
            return SendNotify(m_hwnd, change.nmhdr, n.code);
        }
        NMHDR header{};
        return SendNotify(m_hwnd, header, n.code);
    }

private:
    const DateTimeModel& m_model;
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
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
    RECT client;
    GetClientRect(hwnd, &client);
    model.Layout(
        [dc](const std::string& text) {
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
            return static_cast<int>(size.cx);
        },
        client, GetSystemMetrics(SM_CXVSCROLL));
    SelectObject(dc, old);
    DeleteDC(dc);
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
    DateTimeSink sink(hwnd, m);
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
        m.KeyDown(static_cast<UINT>(wParam), message == WM_SYSKEYDOWN, sink);
        return 0;
    case WM_CHAR:
        m.Char(static_cast<char>(wParam), sink);
        return 0;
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
