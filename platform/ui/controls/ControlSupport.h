#pragma once
// What every built-in control shares: its model's effects (notifications to the parent, areas to
// repaint, capture, timers) as one interface, the state slot of its window record, and the
// plumbing of a class procedure (notify, command, colours, font, painting).

#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/Gdi.h"
#include "platform/ui/Painting.h"
#include "platform/ui/controls/ControlDefs.h"

namespace platform::ui {

// One notification a model raises: the control's procedure turns it into the documented message.
struct Notice {
    UINT code = 0;
    int item = -1;
    int subItem = 0;
    UINT oldState = 0;
    UINT newState = 0;
    UINT changed = 0;
    POINT pt{0, 0};
    UINT key = 0;
};

// What a model asks of the window around it. Tests implement it to record the effects.
class ControlSink {
public:
    virtual ~ControlSink() = default;
    // Sends the notification; returns the parent's answer (TRUE vetoes the *CHANGING ones).
    virtual LRESULT Notify(const Notice& notice) = 0;
    // Marks an area (client coordinates) for repainting; null = the whole control.
    virtual void Invalidate(const RECT* area) = 0;
    virtual void Capture(bool take) = 0;
    // Starts (ms > 0) or stops (ms == 0) a timer of the control.
    virtual void Timer(UINT_PTR, UINT) {}
    // Whether the left button that pressed the control is still down, with no modal loop run
    // since the press came in: a press whose notifications asked a question is over.
    virtual bool PressStillHeld() const { return true; }
};

// The model held in a control window's record.
struct ControlState {
    virtual ~ControlState() = default;
    HFONT font = nullptr;  // WM_SETFONT; null = the default GUI font
};

ControlState* BaseStateOf(HWND hwnd);
// The state of a control window, when it is of that kind.
template <typename T>
T* StateOf(HWND hwnd)
{
    return dynamic_cast<T*>(BaseStateOf(hwnd));
}
void SetState(HWND hwnd, std::shared_ptr<ControlState> state);

// A sink that carries effects out on a real window; procedures derive from it and translate
// notices into their documented messages.
class WindowSink : public ControlSink {
public:
    // Made for one message: the modal loops started until then are counted.
    explicit WindowSink(HWND hwnd);
    void Invalidate(const RECT* area) override;
    void Capture(bool take) override;
    void Timer(UINT_PTR id, UINT ms) override;
    bool PressStillHeld() const override;

protected:
    HWND m_hwnd;
    unsigned m_modalLoopsBefore;
};

// A sink whose notices are WM_COMMAND notifications to the parent.
class CommandSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    LRESULT Notify(const Notice& notice) override;
};

// Registers a built-in class (no class brush: controls erase in their painters).
void RegisterBuiltInClass(const char* name, WNDPROC proc, UINT style = CS_DBLCLKS, LPCSTR cursor = nullptr);

// WM_NOTIFY to the parent with the header filled in; the parent's answer.
LRESULT SendNotify(HWND control, NMHDR& header, UINT code);
// WM_COMMAND (MAKEWPARAM(id, code), control) to the parent.
void SendCommand(HWND control, UINT code);
// Asks the parent for the brush and colours of a WM_CTLCOLOR* message; the default brush when
// it gives none.
HBRUSH ControlColors(HWND control, HDC dc, UINT message, int defaultBrush);

// Copies text into a caller's buffer of size bytes, cut to fit and ended with a zero; the bytes
// copied (0 when there is no room).
size_t CopyToBuffer(const std::string& text, LPSTR buffer, int size);

HFONT ControlFont(HWND control);
// The font's text metrics, measured on a scratch DC.
TEXTMETRIC FontMetrics(HFONT font);
// Measures text widths in a control's font on a scratch DC, for as long as it lives.
class TextMeasure {
public:
    explicit TextMeasure(HWND control);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    int operator()(std::string_view text) const;

private:
    HDC m_dc;
    HGDIOBJ m_oldFont;
};

// WM_SETFONT / WM_GETFONT / WM_ENABLE / WM_SETREDRAW / WM_SYSCOLORCHANGE shared handling; true
// when the message was one of them.
bool HandleCommonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Paints through paint(dc) between BeginPaint and EndPaint with the control's font selected.
template <typename Paint>
void PaintControl(HWND hwnd, Paint&& paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
        paint(dc, ps.rcPaint);
        SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

// Sends WM_SYSCOLORCHANGE to every window, parents first.
void BroadcastSysColorChange();

// Where a WM_VSCROLL/WM_HSCROLL code moves a scroll position: lines and pages from pos, the thumb
// to track, SB_TOP/SB_BOTTOM to 0/max; the model clamps the result.
int ScrollTarget(UINT code, int pos, int line, int page, int track, int max);

}  // namespace platform::ui
