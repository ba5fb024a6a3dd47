// The "Edit" procedure: EditModel in a window, measuring with the control's font.

#include <algorithm>

#include "platform/core/TextEncoding.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Timers.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/EditModel.h"
#include "platform/ui/controls/ScrollBars.h"

namespace platform::ui {

namespace {

// The caret's blink timer; edits set no other timers.
constexpr UINT_PTR kCaretTimer = 0xCA7E;

// A scratch DC holding the control's font, to measure text for the model between messages.
class Measurer {
public:
    // A memory DC compatible with the screen, so text can be measured without a window's DC.
    Measurer() : m_dc(CreateCompatibleDC(nullptr)) {}
    // Puts back the DC's first object before deleting it, so the DC is never deleted holding the
    // control's font.
    ~Measurer()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    // Copies would share and both delete one DC.
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;
    void SelectFont(HFONT font)
    {
        HGDIOBJ old = SelectObject(m_dc, font);
        // Only the first object replaced is remembered, the DC's own, so later font changes cannot
        // lose it.
        if (!m_old)
            m_old = old;
    }
    EditModel::Measure Function(bool password) const
    {
        HDC dc = m_dc;
        // The lambda captures the DC handle, so it stays usable only while this Measurer lives;
        // EditState keeps both together.
        return [dc, password](const std::string& s) {
            // A password is measured as a row of asterisks, as many as the core::Utf8ToCp1252 form
            // of the text has bytes, not as its real characters.
            std::string shown = password ? std::string(core::Utf8ToCp1252(s).size(), '*') : s;
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
            return static_cast<int>(size.cx);
        };
    }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// Per-window state, made at WM_NCCREATE and found again with StateOf on every later message.
struct EditState : ControlState {
    EditModel model;
    Measurer measurer;
    bool focused = false;
    bool caretOn = false;
    SCROLLINFO shownBar{};  // what the vertical bar was last told
};

RECT TextArea(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // One pixel is left free at each side of the client area.
    InflateRect(&r, -1, 0);
    return r;
}

// At least 1, since the visible line count and mouse rows divide by it.
int LineHeight(HWND hwnd) { return std::max(1, static_cast<int>(FontMetrics(ControlFont(hwnd)).tmHeight)); }

// Tells the model the size of its text area and how to measure; the lines wrap anew.
void UpdateView(HWND hwnd, EditState& s)
{
    // The current font is selected before the model measures, so wrapping uses the font the
    // control paints with.
    s.measurer.SelectFont(ControlFont(hwnd));
    RECT area = TextArea(hwnd);
    // Visible lines are whole lines only: a 100-pixel area with 16-pixel lines shows 6.
    s.model.SetView(area.right - area.left, (area.bottom - area.top) / LineHeight(hwnd),
                    s.measurer.Function(s.model.Style() & ES_PASSWORD));
}

// The vertical bar of a multi-line edit follows the line count and the first line shown.
void SyncScrollBar(HWND hwnd, EditState& s)
{
    const EditModel& m = s.model;
    if (!m.Multiline() || !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL))
        return;
    // The bar stays (disabled while all lines show), so the text area keeps its width.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, m.LineCount() - 1,
                    static_cast<UINT>(m.VisibleLines()), m.FirstVisibleLine(), 0};
    // Only range, page and position changes reach SetScrollInfo, sparing redundant updates and bar
    // repaints.
    if (info.nMax == s.shownBar.nMax && info.nPage == s.shownBar.nPage && info.nPos == s.shownBar.nPos)
        return;
    s.shownBar = info;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// The caret's line, to repaint as the caret blinks.
void InvalidateCaret(HWND hwnd, const EditState& s)
{
    RECT area = TextArea(hwnd);
    int height = LineHeight(hwnd);
    // The row is relative to the first visible line, so the rectangle follows the view when
    // scrolled.
    int row = s.model.LineFromChar(s.model.Caret()) - s.model.FirstVisibleLine();
    RECT line{area.left, area.top + row * height, area.right, area.top + (row + 1) * height};
    InvalidateRect(hwnd, &line, FALSE);
}

// The caret shows at once after a key or a click, and blinks again from there.
void RestartBlink(HWND hwnd, EditState& s)
{
    if (!s.focused)
        return;
    // A caret already showing needs no repaint; only the timer restarts, and SetTimer with the
    // same ID replaces the running timer.
    if (!s.caretOn)
        InvalidateCaret(hwnd, s);
    s.caretOn = true;
    SetTimer(hwnd, kCaretTimer, GetCaretBlinkTime(), nullptr);
}

void KeepCaretInView(HWND hwnd, EditState& s)
{
    // A scroll to reach the caret moves every line, so the whole client area is repainted.
    if (s.model.ScrollToCaret())
        InvalidateRect(hwnd, nullptr, TRUE);
    SyncScrollBar(hwnd, s);
}

void Scrolled(HWND hwnd, EditState& s, bool moved)
{
    if (!moved)
        return;
    InvalidateRect(hwnd, nullptr, TRUE);
    SyncScrollBar(hwnd, s);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The model takes its style and text from the create parameters; until SetState runs, StateOf
    // finds nothing and messages fall through to DefWindowProc.
    if (message == WM_NCCREATE) {
        auto state = std::make_shared<EditState>();
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        state->model.SetStyle(static_cast<DWORD>(cs->style));
        state->model.SetText(cs->lpszName ? cs->lpszName : "");
        SetState(hwnd, state);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<EditState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result)) {
        // A new font changes every measurement, so the view is laid out again.
        if (message == WM_SETFONT)
            UpdateView(hwnd, *s);
        return result;
    }
    EditModel& m = s->model;
    // The style is reread from the window on every message, except ES_READONLY, which the model
    // keeps as set by EM_SETREADONLY.
    m.SetStyle((static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & ~ES_READONLY) | (m.ReadOnly() ? ES_READONLY : 0U));
    CommandSink sink(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Every message that can move the caret or change the text ends here, scrolling the caret into
    // view and syncing the bar.
    auto after = [&](LRESULT r) {
        KeepCaretInView(hwnd, *s);
        return r;
    };
    // What the user does: the caret shows at once, and stays in view.
    auto input = [&](LRESULT r) {
        RestartBlink(hwnd, *s);
        return after(r);
    };
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        // A new size rewraps the lines to the new width.
        UpdateView(hwnd, *s);
        return after(0);
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) {
            RECT client;
            GetClientRect(hwnd, &client);
            // An enabled, writable edit asks its parent for edit colours; a disabled or read-only
            // one for static colours.
            bool plain = IsWindowEnabled(hwnd) && !m.ReadOnly();
            HBRUSH brush = ControlColors(hwnd, dc, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, plain ? COLOR_WINDOW : COLOR_BTNFACE);
            FillRect(dc, &client, brush);
            PaintEdit(dc, m, TextArea(hwnd), s->focused, s->caretOn, IsWindowEnabled(hwnd), LineHeight(hwnd));
        });
        return 0;
    case WM_SETTEXT:
        m.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // DefWindowProc also stores the text as the window's own, and the bar is synced because
        // the line count may change.
        DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        SyncScrollBar(hwnd, *s);
        return TRUE;
    case WM_GETTEXT:
        return static_cast<LRESULT>(CopyToBuffer(m.Text(), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam)));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m.Text().size());
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Gaining focus shows the caret and starts blinking; losing it hides the caret and stops
        // the timer.
        s->focused = message == WM_SETFOCUS;
        s->caretOn = s->focused;
        if (s->focused)
            SetTimer(hwnd, kCaretTimer, GetCaretBlinkTime(), nullptr);
        else
            KillTimer(hwnd, kCaretTimer);
        InvalidateRect(hwnd, nullptr, TRUE);
        SendCommand(hwnd, s->focused ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        // Other timer IDs are not the caret's and go to DefWindowProc.
        if (wParam != kCaretTimer)
            return DefWindowProc(hwnd, message, wParam, lParam);
        s->caretOn = !s->caretOn;
        InvalidateCaret(hwnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        RECT area = TextArea(hwnd);
        // The x position is in text coordinates, including the horizontal scroll.
        int x = pt.x - area.left + m.ScrollX();
        // Rows above or below the view reach the lines scrolled out, so a drag scrolls.
        int dy = static_cast<int>(pt.y - area.top);
        // Floor division for rows above the view: with 16-pixel lines, dy -1 and -16 give row -1
        // and dy -17 gives -2.
        int row = dy >= 0 ? dy / LineHeight(hwnd) : -1 - (-dy - 1) / LineHeight(hwnd);
        int line = m.FirstVisibleLine() + row;
        if (message == WM_LBUTTONDOWN) {
            // Focus comes first so the click lands in a focused control; Shift extends the
            // selection.
            SetFocus(hwnd);
            m.ButtonDown(x, line, GetKeyState(VK_SHIFT) < 0, sink);
            return input(0);
        }
        // Only a drag scrolls: the pointer passing by leaves a scrolled view where it is.
        return m.MouseMove(x, line, sink) ? after(0) : 0;
    }
    case WM_LBUTTONUP:
        m.ButtonUp(sink);
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click selects all text.
        m.SetSel(0, -1);
        InvalidateRect(hwnd, nullptr, TRUE);
        return input(0);
    case WM_CHAR:
        m.Char(static_cast<UINT>(wParam), sink);
        return input(0);
    case WM_KEYDOWN:
        m.KeyDown(static_cast<UINT>(wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, sink);
        return input(0);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // A multi-line edit takes Enter from its dialog with ES_WANTRETURN, or when Ctrl is held.
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        // The MSG pointer may be null, so only a real Return key-down is tested.
        bool enter = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
        if (m.Multiline() && enter && ((m.Style() & ES_WANTRETURN) || GetKeyState(VK_CONTROL) < 0))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_VSCROLL:
        if (!m.Multiline())
            return 0;
        // The new first line comes from the scroll code, one line a step and a page of visible
        // lines, up to the last line; the view repaints only if it moved.
        Scrolled(hwnd, *s, m.SetFirstLine(ScrollTarget(LOWORD(wParam), m.FirstVisibleLine(), 1, m.VisibleLines(),
                                                       HIWORD(wParam), m.LineCount() - 1)));
        return 0;
    case WM_MOUSEWHEEL:
        if (!m.Multiline())
            return DefWindowProc(hwnd, message, wParam, lParam);
        // Three lines a notch, the desktop's usual amount.
        Scrolled(hwnd, *s, m.SetFirstLine(m.FirstVisibleLine() - static_cast<short>(HIWORD(wParam)) / 120 * 3));
        return 0;
    case EM_LINESCROLL:
        if (!m.Multiline())
            return FALSE;
        // Only lParam, the vertical count, is used, so horizontal scrolling requests are ignored.
        Scrolled(hwnd, *s, m.SetFirstLine(m.FirstVisibleLine() + static_cast<int>(lParam)));
        return TRUE;
    case WM_CUT:
        m.Cut(sink);
        return after(0);
    case WM_COPY:
        // An empty selection leaves the clipboard as it was.
        if (m.SelStart() != m.SelEnd())
            CurrentDisplay().SetClipboardText(m.Selection());
        return 0;
    case WM_PASTE:
        // A read-only edit ignores pasting.
        if (!m.ReadOnly())
            m.ReplaceSel(CurrentDisplay().GetClipboardText(), sink);
        return after(0);
    case WM_CLEAR:
        m.Clear(sink);
        return after(0);
    case WM_UNDO:
    case EM_UNDO:
        m.Undo(sink);
        return after(TRUE);
    case EM_CANUNDO:
        return m.CanUndo();
    case EM_GETSEL:
        // The full offsets go to the given pointers, while the return value packs both into 16-bit
        // halves, capped at 0xFFFF; a start of 70000 returns 0xFFFF.
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m.SelStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m.SelEnd());
        return MAKELONG(static_cast<WORD>(std::min(m.SelStart(), 0xFFFF)), static_cast<WORD>(std::min(m.SelEnd(), 0xFFFF)));
    case EM_SETSEL:
        m.SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return after(0);
    case EM_REPLACESEL:
        m.ReplaceSel(lParam ? reinterpret_cast<LPCSTR>(lParam) : "", sink);
        return after(0);
    case EM_LIMITTEXT:
        m.SetLimit(static_cast<int>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return m.Limit();
    case EM_SETREADONLY:
        m.SetReadOnly(wParam != 0);
        // The window style follows the model's flag, since every message rebuilds the model's
        // style from the window except this bit.
        SetWindowLongPtr(hwnd, GWL_STYLE, wParam ? (GetWindowLongPtr(hwnd, GWL_STYLE) | ES_READONLY)
                                                 : (GetWindowLongPtr(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(ES_READONLY)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_GETMODIFY:
        return m.Modified();
    case EM_SETMODIFY:
        m.SetModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return m.LineCount();
    case EM_LINEINDEX:
        // Line -1 stands for the caret's line; EM_LINELENGTH and EM_LINEFROMCHAR take -1 as the
        // caret's position.
        return m.LineIndex(static_cast<int>(wParam) == -1 ? m.LineFromChar(m.Caret()) : static_cast<int>(wParam));
    case EM_LINELENGTH:
        return m.LineLength(static_cast<int>(wParam) == -1 ? m.Caret() : static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
        return m.LineFromChar(static_cast<int>(wParam) == -1 ? m.Caret() : static_cast<int>(wParam));
    case EM_GETLINE: {
        int start = m.LineIndex(static_cast<int>(wParam));
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        // A negative line start is treated as no such line, and nothing is copied.
        if (start < 0 || !buffer)
            return 0;
        // The buffer's first word holds its size, as documented; no zero is added.
        size_t size = *reinterpret_cast<WORD*>(buffer);
        std::string line = m.Text().substr(static_cast<size_t>(start), static_cast<size_t>(m.LineLength(start)));
        // At most the buffer's size is copied: size 5 and the line "hello world" give "hello" and
        // return 5.
        size_t n = std::min(size, line.size());
        line.copy(buffer, n);
        return static_cast<LRESULT>(n);
    }
    case EM_SCROLLCARET:
        // Only the after step runs, scrolling the caret into view.
        return after(TRUE);
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = TextArea(hwnd);
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return m.FirstVisibleLine();
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; the pointer shows as an I-beam.
void RegisterEditClass() { RegisterBuiltInClass(WC_EDIT, &EditProc, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace platform::ui
