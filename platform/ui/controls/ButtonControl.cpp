// The "Button" procedure: ButtonModel in a window; automatic radios uncheck the others of their
// group; owner-drawn buttons go to the parent as WM_DRAWITEM.

#include "platform/ui/Input.h"
#include "platform/ui/controls/ButtonModel.h"

namespace platform::ui {

namespace {

// Per-window state. It is made at WM_NCCREATE, attached with SetState and read back with StateOf
// for every later message.
struct ButtonState : ControlState {
    ButtonModel model;
};

RECT ClientOf(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// Only the type bits are compared, so flags such as BS_LEFTTEXT or WS_GROUP on the same style do
// not change the answer.
bool IsAutoRadio(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }

// The other automatic radios of the window's group (siblings from a WS_GROUP to the next one).
void UncheckGroup(HWND hwnd)
{
    // Walks back to the nearest earlier sibling with WS_GROUP. If none has it, the walk stops at
    // the first sibling.
    HWND first = hwnd;
    while (!(GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    // Walks forward from that start and stops at the next WS_GROUP sibling; the start is exempt
    // because it carries WS_GROUP itself. Example: siblings A(WS_GROUP) B C D(WS_GROUP), with C
    // clicked: the walk back reaches A, then A and B are unchecked and the loop stops at D.
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP))
            break;
        // Plain radios, check boxes and the clicked window are left as they are.
        if (h != hwnd && IsAutoRadio(h))
            SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// An automatic radio's click: the other radios of its group lose their check before the parent
// hears of the click, so that the parent reading the group finds the one just chosen.
class ButtonSink : public CommandSink {
public:
    using CommandSink::CommandSink;
    LRESULT Notify(const Notice& notice) override
    {
        // The model's Click has already set this radio's check before it calls Notify, so this
        // window stays checked while the others are cleared.
        if (notice.code == BN_CLICKED && IsAutoRadio(m_hwnd))
            UncheckGroup(m_hwnd);
        return CommandSink::Notify(notice);
    }
};

void Paint(HWND hwnd, ButtonState& s, HDC dc)
{
    RECT client = ClientOf(hwnd);
    bool enabled = IsWindowEnabled(hwnd);
    if (s.model.GetKind() == ButtonModel::Kind::OwnerDraw) {
        // Translates the model's BST_PUSHED and BST_FOCUS bits, and the window's enabled state,
        // into ODS_* flags for the parent.
        UINT state = ((s.model.State() & BST_PUSHED) ? ODS_SELECTED : 0U) | ((s.model.State() & BST_FOCUS) ? ODS_FOCUS : 0U) |
                     (enabled ? 0U : ODS_DISABLED);
        DRAWITEMSTRUCT dis{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE, state, hwnd, dc, client, 0};
        // The DRAWITEMSTRUCT lives on the stack, which works because SendMessage returns only
        // after the parent has drawn.
        SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    bool push = s.model.GetKind() == ButtonModel::Kind::Push || s.model.GetKind() == ButtonModel::Kind::DefaultPush;
    // Push kinds ask the parent with WM_CTLCOLORBTN and all other kinds with WM_CTLCOLORSTATIC.
    HBRUSH brush = ControlColors(hwnd, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    // A group box frames the controls beneath it: it fills only behind its label.
    if (s.model.GetKind() != ButtonModel::Kind::GroupBox)
        FillRect(dc, &client, brush);
    // GetWindowText truncates longer captions to 511 characters plus the terminator.
    char text[512];
    GetWindowText(hwnd, text, sizeof text);
    PaintButton(dc, s.model, client, text, enabled);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The style comes from the CREATESTRUCT because the state must exist before any other message
    // arrives.
    if (message == WM_NCCREATE) {
        auto state = std::make_shared<ButtonState>();
        state->model.SetStyle(static_cast<DWORD>(reinterpret_cast<CREATESTRUCT*>(lParam)->style));
        SetState(hwnd, state);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<ButtonState>(hwnd);
    // Messages that come before WM_NCCREATE, or to a window without state, get default handling.
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    ButtonModel& m = s->model;
    // The style is read again on every message, so a style changed with SetWindowLongPtr takes
    // effect at once.
    m.SetStyle(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)));
    ButtonSink sink(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) { Paint(hwnd, *s, dc); });
        return 0;
    case WM_SETTEXT:
        // The default procedure stores the text, then the whole window is invalidated because the
        // label is part of the painting.
        DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A group box never takes focus, and ButtonDown ignores it as well.
        if (m.GetKind() != ButtonModel::Kind::GroupBox)
            SetFocus(hwnd);
        m.ButtonDown(ClientOf(hwnd), pt, sink);
        return 0;
    case WM_MOUSEMOVE:
        m.MouseMove(ClientOf(hwnd), pt, sink);
        return 0;
    case WM_LBUTTONUP:
        m.ButtonUp(ClientOf(hwnd), pt, sink);
        return 0;
    case WM_CAPTURECHANGED:
        // When lParam is this window, the capture is passing to itself. Only a loss to another
        // window cancels the press.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            m.Cancel(sink);
        return 0;
    case WM_KEYDOWN:
        m.KeyDown(static_cast<UINT>(wParam), sink);
        return 0;
    case WM_KEYUP:
        m.KeyUp(static_cast<UINT>(wParam), sink);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m.SetFocus(message == WM_SETFOCUS, sink);
        return 0;
    case WM_NCHITTEST:
        // A group box frames other controls: clicks inside it belong to them or to the dialog.
        return m.GetKind() == ButtonModel::Kind::GroupBox ? HTTRANSPARENT : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        switch (m.GetKind()) {
        case ButtonModel::Kind::DefaultPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case ButtonModel::Kind::Push: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case ButtonModel::Kind::Radio:
        case ButtonModel::Kind::AutoRadio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case ButtonModel::Kind::GroupBox: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case BM_GETCHECK:
        return m.Check();
    case BM_SETCHECK:
        m.SetCheck(static_cast<UINT>(wParam), sink);
        return 0;
    case BM_GETSTATE:
        return m.State();
    case BM_SETSTATE:
        m.SetPushed(wParam != 0, sink);
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits (BS_*) are replaced; the WS_* bits above are kept. Example: style
        // 0x50010000 with wParam 3 becomes 0x50010003.
        SetWindowLongPtr(hwnd, GWL_STYLE, (GetWindowLongPtr(hwnd, GWL_STYLE) & ~0xFFFF) | (wParam & 0xFFFF));
        m.SetStyle(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)));
        // The caller asks for a repaint through the low word of lParam.
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_CLICK:
        m.Click(sink);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Installs ButtonProc as the procedure for the WC_BUTTON class.
void RegisterButtonClass() { RegisterBuiltInClass(WC_BUTTON, &ButtonProc); }

}  // namespace platform::ui
