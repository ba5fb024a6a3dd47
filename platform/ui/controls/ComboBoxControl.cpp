// The "ComboBox" procedure: a field with a drop button over a "ComboLBox" popup that holds the
// items. The drop list is a real window whose procedure may be replaced; it asks the combo for
// colours with WM_CTLCOLORLISTBOX, and the combo reads its selection (LB_GETCURSEL) on closing.

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/controls/ComboBoxModel.h"
#include "platform/ui/controls/ComboBoxShared.h"

namespace platform::ui {

namespace {

constexpr UINT kF4 = 0x73;  // the virtual key that opens and closes a drop list

struct ComboState : ControlState {
    ComboBoxModel model;
    HWND list = nullptr;
    int dropHeight = 100;   // the height the combo was created with: field and list
    int fieldHeight = 0;    // 0 until measured
    int droppedWidth = 0;
    bool focused = false;
};

bool OwnerDrawn(HWND hwnd) { return GetWindowLongPtr(hwnd, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

int FieldHeight(HWND hwnd, ComboState& s)
{
    if (s.fieldHeight)
        return s.fieldHeight;
    int height = FontMetrics(ControlFont(hwnd)).tmHeight + 2;
    if (OwnerDrawn(hwnd)) {
        MEASUREITEMSTRUCT mis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(-1), 0,
                              static_cast<UINT>(height), 0};
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        height = std::max(1, static_cast<int>(mis.itemHeight));
    }
    s.fieldHeight = height;
    return height;
}

// The combo is as tall as its field and its borders; the list drops below.
void FitToField(HWND hwnd, ComboState& s)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, FieldHeight(hwnd, s) + 6,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Open(HWND hwnd, ComboState& s)
{
    if (s.model.Dropped() || !IsWindow(s.list))
        return;
    CommandSink sink(hwnd);
    s.model.Open(sink);
    RECT r;
    GetWindowRect(hwnd, &r);
    int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
    int itemHeight = static_cast<int>(SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0));
    int room = std::max(itemHeight, s.dropHeight - (r.bottom - r.top));
    int height = std::min(room, std::max(1, count) * itemHeight) + 2;
    int width = std::max<int>(s.droppedWidth, r.right - r.left);
    SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.model.CurSel()), 0);
    SetWindowPos(s.list, HWND_TOP, r.left, r.bottom, width, height, SWP_NOACTIVATE);
    ShowWindow(s.list, SW_SHOWNA);
    SetCapture(s.list);
}

void Close(HWND hwnd, ComboState& s, bool chosen)
{
    if (!s.model.Dropped())
        return;
    if (GetCapture() == s.list)
        ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    CommandSink sink(hwnd);
    s.model.Close(chosen, static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0)), sink);
}

void PaintField(HWND hwnd, ComboState& s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    RECT frame = client;
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
    FillRect(dc, &frame, brush);
    RECT button{frame.right - GetSystemMetrics(SM_CXVSCROLL), frame.top, frame.right, frame.bottom};
    DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (s.model.Dropped() ? DFCS_PUSHED | DFCS_FLAT : 0U) |
                                                  (IsWindowEnabled(hwnd) ? 0U : DFCS_INACTIVE));
    RECT field{frame.left + 1, frame.top + 1, button.left - 1, frame.bottom - 1};
    int cur = s.model.CurSel();
    bool highlight = s.focused && !s.model.Dropped();
    if (OwnerDrawn(hwnd)) {
        ULONG_PTR data = cur >= 0 ? static_cast<ULONG_PTR>(SendMessage(s.list, LB_GETITEMDATA, cur, 0)) : 0;
        UINT state = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0U) | (IsWindowEnabled(hwnd) ? 0U : ODS_DISABLED);
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(cur), ODA_DRAWENTIRE,
                           state, hwnd, dc, field, data};
        SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (highlight)
        FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
    char text[512];
    GetWindowText(hwnd, text, sizeof text);  // through WM_GETTEXT, which a subclass may answer
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT : highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT label = field;
    label.left += 2;
    DrawText(dc, text, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (highlight)
        DrawFocusRect(dc, &field);
}

// CB_ messages that are LB_ messages of the drop list.
UINT ListMessage(UINT message)
{
    switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    default: return 0;
    }
}

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto state = std::make_shared<ComboState>();
        state->dropHeight = reinterpret_cast<CREATESTRUCT*>(lParam)->cy;
        SetState(hwnd, state);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<ComboState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result)) {
        if (message == WM_SETFONT) {
            SendMessage(s->list, WM_SETFONT, wParam, lParam);
            s->fieldHeight = 0;
            FitToField(hwnd, *s);
        }
        return result;
    }
    CommandSink sink(hwnd);
    if (UINT forwarded = ListMessage(message)) {
        LRESULT r = SendMessage(s->list, forwarded, wParam, lParam);
        int cur = s->model.CurSel();
        if (message == CB_INSERTSTRING || message == CB_ADDSTRING) {
            if (r >= 0 && r <= cur)
                s->model.SetCurSel(cur + 1);  // the shown item keeps its place
        } else if (message == CB_DELETESTRING && r >= 0) {
            if (static_cast<int>(wParam) == cur)
                s->model.SetCurSel(-1);
            else if (static_cast<int>(wParam) < cur)
                s->model.SetCurSel(cur - 1);
        }
        if (message == CB_INSERTSTRING || message == CB_ADDSTRING || message == CB_DELETESTRING)
            InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    switch (message) {
    case WM_CREATE: {
        DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
        DWORD listStyle = WS_POPUP | WS_BORDER | ((style & CBS_SORT) ? LBS_SORT : 0U) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0U);
        s->list = CreateWindowEx(WS_EX_TOOLWINDOW, WC_COMBOLBOX, nullptr, listStyle, 0, 0, 0, 0, hwnd, nullptr, nullptr, hwnd);
        FitToField(hwnd, *s);
        return 0;
    }
    case WM_DESTROY:
        if (IsWindow(s->list))
            DestroyWindow(s->list);
        return 0;
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) { PaintField(hwnd, *s, dc); });
        return 0;
    case WM_CTLCOLORLISTBOX:
        // The drop list asks its combo, and the combo asks its parent.
        return SendMessage(GetParent(hwnd), message, wParam, lParam);
    case WM_GETTEXT: {
        int cur = s->model.CurSel();
        if (cur < 0 || !lParam || wParam == 0) {
            if (lParam && wParam)
                reinterpret_cast<LPSTR>(lParam)[0] = '\0';
            return 0;
        }
        int length = static_cast<int>(SendMessage(s->list, LB_GETTEXTLEN, cur, 0));
        std::string text(static_cast<size_t>(std::max(0, length)), '\0');
        SendMessage(s->list, LB_GETTEXT, cur, reinterpret_cast<LPARAM>(text.data()));
        return static_cast<LRESULT>(CopyToBuffer(text.c_str(), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam)));
    }
    case WM_GETTEXTLENGTH: {
        int cur = s->model.CurSel();
        return cur < 0 ? 0 : SendMessage(s->list, LB_GETTEXTLEN, cur, 0);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        if (s->model.Dropped())
            Close(hwnd, *s, false);
        else
            Open(hwnd, *s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        if (!s->focused)
            Close(hwnd, *s, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        SendCommand(hwnd, s->focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        UINT vk = static_cast<UINT>(wParam);
        bool alt = message == WM_SYSKEYDOWN;
        if (s->model.Dropped()) {
            if (vk == VK_RETURN || vk == VK_ESCAPE || vk == kF4 || (alt && vk == VK_UP))
                Close(hwnd, *s, vk == VK_RETURN || vk == kF4 || alt);
            else
                SendMessage(s->list, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        if (vk == kF4 || (alt && vk == VK_DOWN)) {
            Open(hwnd, *s);
            return 0;
        }
        s->model.Key(vk, static_cast<int>(SendMessage(s->list, LB_GETCOUNT, 0, 0)), sink);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | (s->model.Dropped() ? DLGC_WANTALLKEYS : 0U);
    case kDropListClosed:
        Close(hwnd, *s, wParam != 0);
        return 0;
    case CB_GETCURSEL:
        return s->model.CurSel();
    case CB_SETCURSEL: {
        int index = static_cast<int>(wParam);
        if (index < -1 || index >= SendMessage(s->list, LB_GETCOUNT, 0, 0))
            index = -1;
        s->model.SetCurSel(index);
        SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return index >= 0 ? index : CB_ERR;
    }
    case CB_SELECTSTRING: {
        int index = static_cast<int>(SendMessage(s->list, LB_FINDSTRING, wParam, lParam));
        if (index >= 0)
            SendMessage(hwnd, CB_SETCURSEL, index, 0);
        return index;
    }
    case CB_RESETCONTENT:
        SendMessage(s->list, LB_RESETCONTENT, 0, 0);
        s->model.SetCurSel(-1);
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open(hwnd, *s);
        else
            Close(hwnd, *s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->model.Dropped();
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1) {
            s->fieldHeight = std::max(1, static_cast<int>(lParam));
            FitToField(hwnd, *s);
        } else {
            SendMessage(s->list, LB_SETITEMHEIGHT, 0, lParam);
        }
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return static_cast<int>(wParam) == -1 ? FieldHeight(hwnd, *s) : SendMessage(s->list, LB_GETITEMHEIGHT, 0, 0);
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            GetWindowRect(hwnd, r);
            r->bottom = r->top + s->dropHeight;
        }
        return TRUE;
    case CB_SETDROPPEDWIDTH:
        s->droppedWidth = static_cast<int>(wParam);
        return s->droppedWidth;
    case CB_GETDROPPEDWIDTH:
        return s->droppedWidth;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterComboBoxClass() { RegisterBuiltInClass(WC_COMBOBOX, &ComboProc); }

}  // namespace platform::ui
