// The "ComboBox" procedure: a field with a drop button over a "ComboLBox" popup that holds the
// items. The drop list is a real window whose procedure may be replaced; it asks the combo for
// colours with WM_CTLCOLORLISTBOX, and the combo reads its selection (LB_GETCURSEL) on closing.
// A CBS_DROPDOWN combo's field is a real "Edit" child (id 1001) that the user types in; the
// combo steers it through its procedure, which it takes over to catch the keys of the list.

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/controls/ComboBoxModel.h"
#include "platform/ui/controls/ComboBoxShared.h"

namespace platform::ui {

namespace {

constexpr UINT kF4 = 0x73;  // the virtual key that opens and closes a drop list
// The edit's notices are recognised by its window handle in the WM_COMMAND branch, not by this id.
constexpr int kEditId = 1001;

// Per-window state attached with SetState at WM_NCCREATE and fetched by StateOf on each message;
// the drop list and the edit window are made at WM_CREATE.
struct ComboState : ControlState {
    ComboBoxModel model;
    HWND list = nullptr;
    HWND edit = nullptr;          // the field of a CBS_DROPDOWN combo
    WNDPROC editProc = nullptr;   // the edit's own procedure, under the combo's
    int dropHeight = 100;   // the height the combo was created with: field and list
    int fieldHeight = 0;    // 0 until measured
    // The least width of the shown list, set by CB_SETDROPPEDWIDTH; 0 leaves the list as wide as
    // the combo.
    int droppedWidth = 0;
    // Set from WM_SETFOCUS and WM_KILLFOCUS, or from the edit's EN_SETFOCUS and EN_KILLFOCUS when
    // there is an edit.
    bool focused = false;
};

// With either owner-draw style the parent measures and draws the field.
bool OwnerDrawn(HWND hwnd) { return GetWindowLongPtr(hwnd, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

// Caches the field height: the font's line height plus 2, or for an owner-drawn combo whatever the
// parent writes for item -1 in WM_MEASUREITEM, at least 1; setting fieldHeight to 0 forces a new
// measurement.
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
    // The + 6 covers the sunken edge and the field's inset, 3 pixels a side; a font 16 high gives
    // a field of 18 and a window 24 tall. This resize passes WM_WINDOWPOSCHANGING unchanged
    // because its height equals the field's.
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, FieldHeight(hwnd, s) + 6,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The field inside the frame, left of the drop button.
RECT FieldRect(HWND hwnd)
{
    RECT frame;
    GetClientRect(hwnd, &frame);
    InflateRect(&frame, -2, -2);  // the sunken edge
    // Example: a client area 120 by 24 gives a field from 3 to 21 in height, reaching from 3 to
    // 117 less the width of a vertical scroll bar.
    return RECT{frame.left + 1, frame.top + 1, frame.right - GetSystemMetrics(SM_CXVSCROLL) - 1, frame.bottom - 1};
}

std::string ItemText(const ComboState& s, int index)
{
    int length = static_cast<int>(SendMessage(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    // A bad index makes LB_GETTEXTLEN return LB_ERR, which is negative and yields an empty string.
    if (length < 0)
        return std::string();
    // One byte more for the terminator LB_GETTEXT writes, trimmed off after.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(s.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The edit field shows the chosen item, all selected, as the user would retype it.
void ShowInEdit(ComboState& s, int index)
{
    if (!s.edit)
        return;
    SetWindowText(s.edit, index >= 0 ? ItemText(s, index).c_str() : "");
    SendMessage(s.edit, EM_SETSEL, 0, -1);
}

// The parent hears of a new selection after the edit field shows it.
class ComboSink : public CommandSink {
public:
    ComboSink(HWND hwnd, ComboState& s) : CommandSink(hwnd), m_state(s) {}
    LRESULT Notify(const Notice& notice) override
    {
        // The edit shows the new item before the base class sends the notice, so a parent reading
        // the combo's text in its handler sees that item.
        if (notice.code == CBN_SELENDOK || notice.code == CBN_SELCHANGE)
            ShowInEdit(m_state, m_state.model.CurSel());
        return CommandSink::Notify(notice);
    }

private:
    ComboState& m_state;
};

// The item the edit field's text stands for: the one it names, else (unless exact) the first it
// begins.
int MatchingItem(const ComboState& s, bool exact = false)
{
    // Text longer than 511 characters is cut before the search.
    char text[512];
    if (GetWindowText(s.edit, text, sizeof text) == 0)
        return -1;
    auto find = [&](UINT message) {
        // A start of -1 searches the whole list from its first item.
        return static_cast<int>(SendMessage(s.list, message, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    };
    int index = find(LB_FINDSTRINGEXACT);
    // Example: with items "apple" and "apricot", the text "ap" has no exact match, so the prefix
    // search returns the index of "apple"; with exact set the result is -1.
    return index >= 0 || exact ? index : find(LB_FINDSTRING);
}

void Open(HWND hwnd, ComboState& s)
{
    // Does nothing when the list is already open or its window does not exist.
    if (s.model.Dropped() || !IsWindow(s.list))
        return;
    ComboSink sink(hwnd, s);
    // CBN_DROPDOWN goes out before the list is counted and measured, so items the parent adds in
    // its handler are included.
    s.model.Open(sink);
    if (s.edit)
        s.model.SetCurSel(MatchingItem(s));
    RECT r;
    GetWindowRect(hwnd, &r);
    int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
    int itemHeight = static_cast<int>(SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0));
    // Example: dropHeight 150, a combo 24 tall and items 16 high give room 126; three items need
    // 48, so the list is 50 tall with its border.
    int room = std::max(itemHeight, s.dropHeight - (r.bottom - r.top));
    int height = std::min(room, std::max(1, count) * itemHeight) + 2;
    int width = std::max<int>(s.droppedWidth, r.right - r.left);
    // The list's highlight starts on the model's selection, which Close later reads back.
    SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.model.CurSel()), 0);
    SetWindowPos(s.list, HWND_TOP, r.left, r.bottom, width, height, SWP_NOACTIVATE);
    ShowWindow(s.list, SW_SHOWNA);
    // The list takes the mouse capture while open; Close releases it.
    SetCapture(s.list);
}

void Close(HWND hwnd, ComboState& s, bool chosen)
{
    if (!s.model.Dropped())
        return;
    // The capture is released only when the list still holds it, so another window's capture is
    // left alone.
    if (GetCapture() == s.list)
        ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    ComboSink sink(hwnd, s);
    // When chosen, the model commits the list's highlighted item, not its own earlier selection.
    s.model.Close(chosen, static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0)), sink);
}

void PaintField(HWND hwnd, ComboState& s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    RECT frame = client;
    // BF_ADJUST shrinks frame to the inside of the edge, so the fill and the button stay within
    // it.
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
    FillRect(dc, &frame, brush);
    RECT button{frame.right - GetSystemMetrics(SM_CXVSCROLL), frame.top, frame.right, frame.bottom};
    // The button looks pushed and flat while the list is open, and inactive when the combo is
    // disabled.
    DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (s.model.Dropped() ? DFCS_PUSHED | DFCS_FLAT : 0U) |
                                                  (IsWindowEnabled(hwnd) ? 0U : DFCS_INACTIVE));
    if (s.edit)
        return;  // the edit field paints itself
    RECT field = FieldRect(hwnd);
    int cur = s.model.CurSel();
    // The field is highlighted only while focused and closed, so an open list alone shows the
    // selection.
    bool highlight = s.focused && !s.model.Dropped();
    if (OwnerDrawn(hwnd)) {
        // With no selection the parent gets itemID (UINT)-1 and item data 0.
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

// The edit field's procedure under the combo's: the keys of the list go to the combo.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The edit is a child of the combo, so its parent's state holds the procedure underneath.
    HWND combo = GetParent(edit);
    auto* s = StateOf<ComboState>(combo);
    // Before the subclass is in place, or once the combo's state is gone, the edit falls back to
    // DefWindowProc.
    if (!s || !s->editProc)
        return DefWindowProc(edit, message, wParam, lParam);
    bool dropped = s->model.Dropped();
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        UINT vk = static_cast<UINT>(wParam);
        bool alt = message == WM_SYSKEYDOWN;
        // F4 and the vertical arrows always belong to the combo; Enter, Escape, Page Up and Page
        // Down do only while the list is open.
        bool listKey = vk == kF4 || vk == VK_UP || vk == VK_DOWN ||
                       (dropped && (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_PRIOR || vk == VK_NEXT));
        // With Alt held only Alt+Up and Alt+Down are forwarded; Alt+F4, for example, stays with
        // the edit's own procedure.
        if (listKey && (!alt || vk == VK_UP || vk == VK_DOWN)) {
            SendMessage(combo, message, wParam, lParam);
            return 0;
        }
        break;
    }
    case WM_CHAR:
        if (dropped && (wParam == '\r' || wParam == 27))
            return 0;  // the key already closed the list
        break;
    case WM_GETDLGCODE:
        // Keeps the edit's own answer and adds the arrows, and every key while the list is open,
        // so a dialog leaves Enter and Escape to the combo.
        return CallWindowProc(s->editProc, edit, message, wParam, lParam) | DLGC_WANTARROWS |
               (dropped ? DLGC_WANTALLKEYS : 0U);
    default:
        break;
    }
    return CallWindowProc(s->editProc, edit, message, wParam, lParam);
}

void CreateEdit(HWND hwnd, ComboState& s, DWORD style)
{
    RECT field = FieldRect(hwnd);
    // Only CBS_AUTOHSCROLL carries over to the edit.
    DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0U);
    s.edit = CreateWindowEx(0, WC_EDIT, nullptr, editStyle, field.left, field.top, field.right - field.left,
                            field.bottom - field.top, hwnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kEditId)),
                            nullptr, nullptr);
    if (!s.edit)
        return;
    // The edit gets the combo's current font here; later WM_SETFONT messages are passed on by
    // ComboProc.
    SendMessage(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    // SetWindowLongPtr returns the edit's previous procedure, which ComboEditProc calls for every
    // message it does not take.
    s.editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc)));
}

void EditNotice(HWND hwnd, ComboState& s, UINT code)
{
    ComboSink sink(hwnd, s);
    if (code == EN_CHANGE)
        SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        s.focused = code == EN_SETFOCUS;
        // Losing the focus closes an open list without choosing.
        if (!s.focused)
            Close(hwnd, s, false);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    // The model sends the combo's matching CBN_ notice after the state above is updated.
    s.model.EditNotice(code, sink);
}

// CB_ messages that are LB_ messages of the drop list.
UINT ListMessage(UINT message)
{
    // 0 means the message is handled in ComboProc; none of the mapped LB_ values is 0.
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
        // The height the combo was created with becomes the list's drop height before FitToField
        // shrinks the window to its field.
        state->dropHeight = reinterpret_cast<CREATESTRUCT*>(lParam)->cy;
        SetState(hwnd, state);
        // The scroll bar a combo is given belongs to its list, which scrolls by itself.
        SetWindowLongPtr(hwnd, GWL_STYLE, GetWindowLongPtr(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<ComboState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result)) {
        if (message == WM_SETFONT) {
            SendMessage(s->list, WM_SETFONT, wParam, lParam);
            if (s->edit)
                SendMessage(s->edit, WM_SETFONT, wParam, lParam);
            // Clearing the cache makes FitToField measure with the new font.
            s->fieldHeight = 0;
            FitToField(hwnd, *s);
        }
        if (message == WM_ENABLE && s->edit)
            EnableWindow(s->edit, wParam != 0);
        return result;
    }
    ComboSink sink(hwnd, *s);
    if (UINT forwarded = ListMessage(message)) {
        LRESULT r = SendMessage(s->list, forwarded, wParam, lParam);
        int cur = s->model.CurSel();
        if (message == CB_INSERTSTRING || message == CB_ADDSTRING) {
            // r is the index the list assigned, which with CBS_SORT is where the sort put the
            // string. Example: shown item 3 and a string inserted at 1 make the shown item 4.
            if (r >= 0 && r <= cur)
                s->model.SetCurSel(cur + 1);  // the shown item keeps its place
        } else if (message == CB_DELETESTRING && r >= 0) {
            // Deleting the shown item leaves no selection; deleting one before it moves the index
            // down by one.
            if (static_cast<int>(wParam) == cur)
                s->model.SetCurSel(-1);
            else if (static_cast<int>(wParam) < cur)
                s->model.SetCurSel(cur - 1);
        }
        // Adding or deleting items repaints the field, since the shown item's index or text may
        // have changed.
        if (message == CB_INSERTSTRING || message == CB_ADDSTRING || message == CB_DELETESTRING)
            InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    switch (message) {
    case WM_CREATE: {
        DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
        // Only sorting and the has-strings flag carry over to the list.
        DWORD listStyle = WS_POPUP | WS_BORDER | ((style & CBS_SORT) ? LBS_SORT : 0U) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0U);
        // A popup rather than a child, so the list can reach below the edges of the combo's
        // parent.
        s->list = CreateWindowEx(WS_EX_TOOLWINDOW, WC_COMBOLBOX, nullptr, listStyle, 0, 0, 0, 0, hwnd, nullptr, nullptr, hwnd);
        // CBS_DROPDOWNLIST includes CBS_DROPDOWN's bit, so masking picks out the plain drop-down
        // kind; CBS_SIMPLE and CBS_DROPDOWNLIST combos get no edit.
        if ((style & CBS_DROPDOWNLIST) == CBS_DROPDOWN)
            CreateEdit(hwnd, *s, style);
        FitToField(hwnd, *s);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        // A new height is the dropped list's, as at creation; the window keeps the field's.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        const int field = FieldHeight(hwnd, *s) + 6;
        if (pos != nullptr && !(pos->flags & SWP_NOSIZE) && pos->cy != field) {
            // Example: resizing the combo to 200 tall with a field of 24 records 200 as the drop
            // height and keeps the window 24 tall.
            s->dropHeight = pos->cy;
            pos->cy = field;
        }
        return 0;
    }
    case WM_SIZE:
        if (s->edit) {
            RECT field = FieldRect(hwnd);
            // The edit follows the field when the combo's size changes.
            MoveWindow(s->edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
        }
        return 0;
    case WM_COMMAND:
        // Only the edit's notices are taken here; commands from any other child go to
        // DefWindowProc.
        if (s->edit && reinterpret_cast<HWND>(lParam) == s->edit) {
            EditNotice(hwnd, *s, HIWORD(wParam));
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        // IsWindow skips a list that is already gone.
        if (IsWindow(s->list))
            DestroyWindow(s->list);
        return 0;
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) { PaintField(hwnd, *s, dc); });
        return 0;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // The drop list and the edit field ask their combo, and the combo asks its parent.
        return SendMessage(GetParent(hwnd), message, wParam, lParam);
    case WM_SETTEXT:
        if (!s->edit)
            return DefWindowProc(hwnd, message, wParam, lParam);
        // The item the text names becomes the selection; any other text selects none.
        SetWindowText(s->edit, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // Only an exact match selects an item.
        s->model.SetCurSel(MatchingItem(*s, true));
        return TRUE;
    case WM_GETTEXT: {
        if (s->edit)
            return SendMessage(s->edit, message, wParam, lParam);
        // Without an edit, the combo's text is the selected item's text.
        int cur = s->model.CurSel();
        if (cur < 0 || !lParam || wParam == 0) {
            // An empty but usable buffer still gets a terminator.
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
        if (s->edit)
            return SendMessage(s->edit, message, wParam, lParam);
        int cur = s->model.CurSel();
        // The length of the selected item's text, or 0 with no selection.
        return cur < 0 ? 0 : SendMessage(s->list, LB_GETTEXTLEN, cur, 0);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A click leaves the focus in the edit when it has it; otherwise the combo takes it, which
        // moves it on to any edit.
        if (!s->edit || GetFocus() != s->edit)
            SetFocus(hwnd);
        // Each click toggles the list, closing it without choosing.
        if (s->model.Dropped())
            Close(hwnd, *s, false);
        else
            Open(hwnd, *s);
        return 0;
    case WM_SETFOCUS:
        if (s->edit) {
            // The edit field takes the focus, its notices are the combo's, and its text is
            // selected to be typed over.
            SetFocus(s->edit);
            SendMessage(s->edit, EM_SETSEL, 0, -1);
            return 0;
        }
        // Without an edit, gaining and losing the focus share one path.
        [[fallthrough]];
    case WM_KILLFOCUS:
        // A combo with an edit follows the focus through the edit's notices in EditNotice instead.
        if (s->edit)
            return 0;
        s->focused = message == WM_SETFOCUS;
        if (!s->focused)
            Close(hwnd, *s, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        // After redrawing, the parent hears CBN_SETFOCUS or CBN_KILLFOCUS.
        SendCommand(hwnd, s->focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        UINT vk = static_cast<UINT>(wParam);
        bool alt = message == WM_SYSKEYDOWN;
        if (s->model.Dropped()) {
            // Enter, F4 and Alt+Up commit the list's highlight and Escape cancels; any other key
            // goes to the list.
            if (vk == VK_RETURN || vk == VK_ESCAPE || vk == kF4 || (alt && vk == VK_UP))
                Close(hwnd, *s, vk == VK_RETURN || vk == kF4 || alt);
            else
                SendMessage(s->list, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        if (vk == kF4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
            Open(hwnd, *s);
            return 0;
        }
        if (s->edit && vk != VK_UP && vk != VK_DOWN)
            return 0;  // the edit field keeps the other keys
        // A closed combo without an edit moves its selection with arrows, Home and End; with an
        // edit only Up and Down arrive here.
        s->model.Key(vk, static_cast<int>(SendMessage(s->list, LB_GETCOUNT, 0, 0)), sink);
        return 0;
    }
    case WM_GETDLGCODE:
        // While open, the combo wants every key, so a dialog passes Enter and Escape to it.
        return DLGC_WANTARROWS | (s->model.Dropped() ? DLGC_WANTALLKEYS : 0U);
    case WM_CHAR:
        // Typed characters reach the open list, whose procedure may act on them.
        if (s->model.Dropped() && !s->edit)
            return SendMessage(s->list, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case kDropListClosed:
        // A nonzero wParam closes the list as a choice, committing its highlighted item.
        Close(hwnd, *s, wParam != 0);
        return 0;
    case CB_GETCURSEL:
        return s->model.CurSel();
    case CB_SETCURSEL: {
        int index = static_cast<int>(wParam);
        // Indices below -1 or past the last item clear the selection and return CB_ERR, as -1
        // does.
        if (index < -1 || index >= SendMessage(s->list, LB_GETCOUNT, 0, 0))
            index = -1;
        s->model.SetCurSel(index);
        SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // The list highlight, the edit's text and the field all follow the new selection.
        ShowInEdit(*s, index);
        InvalidateRect(hwnd, nullptr, TRUE);
        return index >= 0 ? index : CB_ERR;
    }
    case CB_SELECTSTRING: {
        // Finds the first item beginning with the text, searching after the index in wParam.
        int index = static_cast<int>(SendMessage(s->list, LB_FINDSTRING, wParam, lParam));
        if (index >= 0)
            SendMessage(hwnd, CB_SETCURSEL, index, 0);
        return index;
    }
    case CB_RESETCONTENT:
        SendMessage(s->list, LB_RESETCONTENT, 0, 0);
        s->model.SetCurSel(-1);
        // Clearing the items clears the selection and the edit's text.
        ShowInEdit(*s, -1);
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
            // Index -1 addresses the field; its height is stored in the cache FieldHeight returns,
            // at least 1.
            s->fieldHeight = std::max(1, static_cast<int>(lParam));
            FitToField(hwnd, *s);
        } else {
            // Any other index sets the list's item height; the index itself is not passed on.
            SendMessage(s->list, LB_SETITEMHEIGHT, 0, lParam);
        }
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return static_cast<int>(wParam) == -1 ? FieldHeight(hwnd, *s) : SendMessage(s->list, LB_GETITEMHEIGHT, 0, 0);
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            GetWindowRect(hwnd, r);
            // The rectangle reaches from the combo's top in screen coordinates down by the
            // recorded drop height.
            r->bottom = r->top + s->dropHeight;
        }
        return TRUE;
    case CB_SETDROPPEDWIDTH:
        s->droppedWidth = static_cast<int>(wParam);
        // Returns the width just set; 0 keeps the list as wide as the combo.
        return s->droppedWidth;
    case CB_GETDROPPEDWIDTH:
        return s->droppedWidth;
    case CB_LIMITTEXT:
        if (!s->edit)
            return CB_ERR;
        SendMessage(s->edit, EM_LIMITTEXT, wParam, 0);
        // Without an edit the combo takes no text limit and returns CB_ERR.
        return TRUE;
    case CB_GETEDITSEL:
        return s->edit ? SendMessage(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s->edit)
            return CB_ERR;
        // The ends come as 16-bit words; -1 selects to the end, or (start) nothing.
        SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                    static_cast<short>(HIWORD(lParam)));
        // Example: lParam 0xFFFF0000 gives start 0 and end -1, selecting all the text.
        return TRUE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterComboBoxClass() { RegisterBuiltInClass(WC_COMBOBOX, &ComboProc); }

}  // namespace platform::ui
