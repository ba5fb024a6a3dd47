// The "Edit" procedure: EditModel in a window, measuring with the control's font.

#include <algorithm>

#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/EditModel.h"

namespace platform::ui {

namespace {

struct EditState : ControlState {
    EditModel model;
    bool focused = false;
};


RECT TextArea(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    InflateRect(&r, -1, 0);
    return r;
}

int LineHeight(HWND hwnd) { return std::max(1, static_cast<int>(FontMetrics(ControlFont(hwnd)).tmHeight)); }

// Measures text with the control's font for as long as it lives.
class Measurer {
public:
    explicit Measurer(HWND hwnd) : m_dc(CreateCompatibleDC(nullptr)) { m_old = SelectObject(m_dc, ControlFont(hwnd)); }
    ~Measurer()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    EditModel::Measure Function(bool password) const
    {
        HDC dc = m_dc;
        return [dc, password](const std::string& s) {
            std::string shown = password ? std::string(s.size(), '*') : s;
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
            return static_cast<int>(size.cx);
        };
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

void KeepCaretInView(HWND hwnd, EditState& s)
{
    Measurer measurer(hwnd);
    RECT area = TextArea(hwnd);
    if (s.model.ScrollToCaret(area.right - area.left, measurer.Function(s.model.Style() & ES_PASSWORD)))
        InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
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
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    EditModel& m = s->model;
    m.SetStyle((static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & ~ES_READONLY) | (m.ReadOnly() ? ES_READONLY : 0U));
    CommandSink sink(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto after = [&](LRESULT r) {
        KeepCaretInView(hwnd, *s);
        return r;
    };
    switch (message) {
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) {
            RECT client;
            GetClientRect(hwnd, &client);
            bool plain = IsWindowEnabled(hwnd) && !m.ReadOnly();
            HBRUSH brush = ControlColors(hwnd, dc, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, plain ? COLOR_WINDOW : COLOR_BTNFACE);
            FillRect(dc, &client, brush);
            PaintEdit(dc, m, TextArea(hwnd), s->focused, IsWindowEnabled(hwnd), LineHeight(hwnd));
        });
        return 0;
    case WM_SETTEXT:
        m.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXT:
        return static_cast<LRESULT>(CopyToBuffer(m.Text(), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam)));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m.Text().size());
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        SendCommand(hwnd, s->focused ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        Measurer measurer(hwnd);
        RECT area = TextArea(hwnd);
        int x = pt.x - area.left + m.ScrollX();
        int line = std::max(0, static_cast<int>(pt.y - area.top)) / LineHeight(hwnd);
        if (message == WM_LBUTTONDOWN) {
            SetFocus(hwnd);
            m.ButtonDown(x, line, GetKeyState(VK_SHIFT) < 0, measurer.Function(m.Style() & ES_PASSWORD), sink);
        } else {
            m.MouseMove(x, line, measurer.Function(m.Style() & ES_PASSWORD), sink);
        }
        return after(0);
    }
    case WM_LBUTTONUP:
        m.ButtonUp(sink);
        return 0;
    case WM_LBUTTONDBLCLK:
        m.SetSel(0, -1);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_CHAR:
        m.Char(static_cast<UINT>(wParam), sink);
        return after(0);
    case WM_KEYDOWN:
        m.KeyDown(static_cast<UINT>(wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, sink);
        return after(0);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (m.Multiline() && (m.Style() & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_CUT:
        m.Cut(sink);
        return after(0);
    case WM_COPY:
        if (m.SelStart() != m.SelEnd())
            CurrentDisplay().SetClipboardText(m.Selection());
        return 0;
    case WM_PASTE:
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
        return m.LineIndex(static_cast<int>(wParam) == -1 ? m.LineFromChar(m.Caret()) : static_cast<int>(wParam));
    case EM_LINELENGTH:
        return m.LineLength(static_cast<int>(wParam) == -1 ? m.Caret() : static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
        return m.LineFromChar(static_cast<int>(wParam) == -1 ? m.Caret() : static_cast<int>(wParam));
    case EM_GETLINE: {
        int start = m.LineIndex(static_cast<int>(wParam));
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        if (start < 0 || !buffer)
            return 0;
        // The buffer's first word holds its size, as documented; no zero is added.
        size_t size = *reinterpret_cast<WORD*>(buffer);
        std::string line = m.Text().substr(static_cast<size_t>(start), static_cast<size_t>(m.LineLength(start)));
        size_t n = std::min(size, line.size());
        line.copy(buffer, n);
        return static_cast<LRESULT>(n);
    }
    case EM_SCROLLCARET:
        return after(TRUE);
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = TextArea(hwnd);
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterEditClass() { RegisterBuiltInClass(WC_EDIT, &EditProc, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace platform::ui
