// The "ListBox" procedure, also behind "ComboLBox", the drop list of a combo box: a popup that
// asks its combo for colours and hands the choice back when it closes.

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/controls/ComboBoxShared.h"
#include "platform/ui/controls/ListBoxModel.h"
#include "platform/ui/controls/ScrollBars.h"

namespace platform::ui {

// Per-window state created on WM_NCCREATE. combo is set only for a drop list, and it redirects
// notices, colours, owner-draw style and control IDs to that combo box.
struct ListBoxState : ControlState {
    ListBoxModel model;
    HWND combo = nullptr;  // the drop list's combo box
    // A value of 0 means recompute. WM_SETFONT resets it, and LB_SETITEMHEIGHT writes its own
    // value, which ItemHeight then returns directly.
    int measured = 0;      // owner-drawn items: the parent's height, asked once
    bool focused = false;
};

// Lets the combo box reach its drop list's model; a window without list state yields null.
ListBoxModel* DropListModel(HWND list)
{
    auto* s = StateOf<ListBoxState>(list);
    return s ? &s->model : nullptr;
}

namespace {

class ListBoxSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    // Model notices become WM_COMMAND codes only for a standalone list with LBS_NOTIFY; a drop
    // list sends none from here. Returning 0 means no notice is ever vetoed.
    LRESULT Notify(const Notice& n) override
    {
        auto* s = StateOf<ListBoxState>(m_hwnd);
        if (s && !s->combo && (GetWindowLongPtr(m_hwnd, GWL_STYLE) & LBS_NOTIFY))
            SendCommand(m_hwnd, n.code);
        return 0;
    }
};

// Who hears the list: its parent, or for a drop list the combo box.
HWND Listener(HWND hwnd, ListBoxState& s) { return s.combo ? s.combo : GetParent(hwnd); }

// A drop list takes its owner-draw style from the combo's CBS_ flags and a plain list from its own
// LBS_ flags; the result is 1 or 0.
DWORD OwnerDrawStyle(HWND hwnd, ListBoxState& s)
{
    if (s.combo)
        return (GetWindowLongPtr(s.combo, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ? 1 : 0;
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) ? 1 : 0;
}

// The row height is the font's tmHeight plus 1. For owner-drawn lists it is whatever the parent
// writes into itemHeight during WM_MEASUREITEM, starting from that default and never below 1. The
// result is cached in measured, so the parent is asked again only after the cache is cleared.
int ItemHeight(HWND hwnd, ListBoxState& s)
{
    if (s.measured)
        return s.measured;
    int height = FontMetrics(ControlFont(s.combo ? s.combo : hwnd)).tmHeight + 1;
    if (OwnerDrawStyle(hwnd, s)) {
        HWND control = s.combo ? s.combo : hwnd;
        MEASUREITEMSTRUCT mis{static_cast<UINT>(s.combo ? ODT_COMBOBOX : ODT_LISTBOX), static_cast<UINT>(GetDlgCtrlID(control)),
                              0, 0, static_cast<UINT>(height), 0};
        SendMessage(GetParent(control), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        height = std::max(1, static_cast<int>(mis.itemHeight));
    }
    s.measured = height;
    return height;
}

// Multiple selection applies only to standalone lists with LBS_EXTENDEDSEL; a drop list always
// selects a single row.
bool Extended(HWND hwnd, const ListBoxState& s)
{
    return !s.combo && (GetWindowLongPtr(hwnd, GWL_STYLE) & LBS_EXTENDEDSEL);
}

ListBoxModel::SelectKeys KeysOf(HWND hwnd, const ListBoxState& s, bool shift, bool control)
{
    return {Extended(hwnd, s), shift, control};
}

// Passes the row height and client height to the model, which re-clamps the top row. Then it syncs
// the vertical bar: range 0..Count-1, page = visible rows (at least 1), position = top row. The
// bar is touched only if the style has WS_VSCROLL or the rows overflow the view.
void Layout(HWND hwnd, ListBoxState& s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    s.model.SetView(ItemHeight(hwnd, s), client.bottom);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, s.model.Count() - 1),
                    static_cast<UINT>(std::max(1, s.model.VisibleCount())), s.model.TopIndex(), 0};
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL || s.model.Count() > s.model.VisibleCount())
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void Paint(HWND hwnd, ListBoxState& s, HDC dc, const RECT& update)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // The listener may return a brush in reply to WM_CTLCOLORLISTBOX; a null reply falls back to
    // the system window colour.
    HWND listener = Listener(hwnd, s);
    HBRUSH brush = listener ? reinterpret_cast<HBRUSH>(SendMessage(listener, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                                   reinterpret_cast<LPARAM>(hwnd)))
                            : nullptr;
    FillRect(dc, &update, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    if (!OwnerDrawStyle(hwnd, s)) {
        // A drop list is always drawn with the focus look, since it does not hold the focus
        // itself.
        PaintListBox(dc, s.model, client, update, s.focused || s.combo, Extended(hwnd, s));
        return;
    }
    // Owner-drawn rows, from the top row to the first row starting below the update area, go to
    // the parent of the list (or of its combo) as WM_DRAWITEM. ODS_FOCUS is set only on the
    // current row while focused.
    HWND control = s.combo ? s.combo : hwnd;
    for (int i = s.model.TopIndex(); i < s.model.Count(); ++i) {
        RECT r = s.model.ItemRect(i, client.right);
        if (r.top >= update.bottom)
            break;
        UINT state = (s.model.IsSelected(i, Extended(hwnd, s)) ? ODS_SELECTED : 0U) |
                     (i == s.model.CurSel() && s.focused ? ODS_FOCUS : 0U);
        DRAWITEMSTRUCT dis{static_cast<UINT>(s.combo ? ODT_COMBOBOX : ODT_LISTBOX), static_cast<UINT>(GetDlgCtrlID(control)),
                           static_cast<UINT>(i), ODA_DRAWENTIRE, state, control, dc, r, s.model.At(i)->data};
        SendMessage(GetParent(control), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
}

// Applies the LB_ item messages to the model. Every change runs Layout and a full repaint so the
// scroll bar and rows follow. Unlisted messages go to DefWindowProc.
LRESULT ItemsMessage(HWND hwnd, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListBoxModel& m = s.model;
    auto changed = [&] {
        Layout(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
    };
    auto text = [&] { return lParam ? std::string(reinterpret_cast<LPCSTR>(lParam)) : std::string(); };
    // Lists without strings keep the pointer-sized value as the item's data.
    bool strings = s.combo ? (GetWindowLongPtr(s.combo, GWL_STYLE) & CBS_HASSTRINGS) ||
                                 !(GetWindowLongPtr(s.combo, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
                           : (GetWindowLongPtr(hwnd, GWL_STYLE) & LBS_HASSTRINGS) || !OwnerDrawStyle(hwnd, s);
    switch (message) {
    case LB_ADDSTRING: {
        // Without strings, lParam is stored as the row's data with empty text; Insert(-1) appends
        // even when the list is sorted.
        int i = strings ? m.Add(text()) : m.Insert(-1, std::string(), static_cast<ULONG_PTR>(lParam));
        changed();
        return i;
    }
    case LB_INSERTSTRING: {
        int i = strings ? m.Insert(static_cast<int>(wParam), text()) : m.Insert(static_cast<int>(wParam), std::string(),
                                                                                 static_cast<ULONG_PTR>(lParam));
        changed();
        return i;
    }
    case LB_DELETESTRING: {
        // Replies with the number of rows left, or LB_ERR for a bad index.
        if (!m.Delete(static_cast<int>(wParam)))
            return LB_ERR;
        changed();
        return m.Count();
    }
    case LB_RESETCONTENT:
        m.Reset();
        changed();
        return 0;
    case LB_GETCOUNT:
        return m.Count();
    case LB_GETTEXT:
        if (const auto* item = m.At(static_cast<int>(wParam))) {
            if (!lParam)
                return LB_ERR;
            // The caller's buffer holds the text: its size is LB_GETTEXTLEN + 1, as documented.
            CopyToBuffer(item->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(item->text.size()) + 1);
            return static_cast<LRESULT>(item->text.size());
        }
        return LB_ERR;
    case LB_GETTEXTLEN:
        if (const auto* item = m.At(static_cast<int>(wParam)))
            return static_cast<LRESULT>(item->text.size());
        return LB_ERR;
    case LB_GETITEMDATA:
        if (const auto* item = m.At(static_cast<int>(wParam)))
            return static_cast<LRESULT>(item->data);
        return LB_ERR;
    case LB_SETITEMDATA:
        return m.SetData(static_cast<int>(wParam), static_cast<ULONG_PTR>(lParam)) ? LB_OKAY : LB_ERR;
    case LB_GETCURSEL:
        return m.CurSel();
    case LB_SETCURSEL: {
        // wParam -1 clears the current row; SetCurSel accepts that, but the reply is LB_ERR. A
        // valid row is scrolled into view.
        bool ok = m.SetCurSel(static_cast<int>(wParam));
        if (ok && m.CurSel() >= 0)
            m.EnsureVisible(m.CurSel());
        changed();
        return ok && m.CurSel() >= 0 ? m.CurSel() : LB_ERR;
    }
    case LB_GETSEL:
        // A single-selection list reports whether the row is the current one.
        return m.At(static_cast<int>(wParam)) ? m.IsSelected(static_cast<int>(wParam), Extended(hwnd, s)) : LB_ERR;
    case LB_GETSELCOUNT:
        // Selection counts exist only for extended lists; other lists answer LB_ERR.
        return Extended(hwnd, s) ? static_cast<LRESULT>(m.SelectedItems().size()) : LB_ERR;
    case LB_GETSELITEMS: {
        if (!Extended(hwnd, s))
            return LB_ERR;
        std::vector<int> selected = m.SelectedItems();
        auto* out = reinterpret_cast<int*>(lParam);
        // Writes at most wParam indices, none when the buffer is null, and replies with the number
        // written.
        size_t n = out ? std::min(selected.size(), static_cast<size_t>(wParam)) : 0;
        std::copy_n(selected.begin(), n, out);
        return static_cast<LRESULT>(n);
    }
    case LB_SETSEL: {
        if (!Extended(hwnd, s))
            return LB_ERR;
        // lParam is the row and wParam the new state; row -1 sets or clears every row.
        bool ok = m.SetSel(static_cast<int>(lParam), wParam != 0);
        changed();
        return ok ? LB_OKAY : LB_ERR;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        // Both messages search after row wParam and wrap around. FINDSTRING matches a prefix and
        // FINDSTRINGEXACT the whole text, both ignoring case.
        return m.Find(text(), static_cast<int>(wParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        // Selects the first prefix match and replies with its index, or -1 when nothing matches.
        int i = m.Find(text(), static_cast<int>(wParam), false);
        if (i >= 0) {
            m.SetCurSel(i);
            changed();
        }
        return i;
    }
    case LB_GETTOPINDEX:
        return m.TopIndex();
    case LB_SETTOPINDEX:
        m.SetTopIndex(static_cast<int>(wParam));
        changed();
        return 0;
    case LB_GETITEMHEIGHT:
        return m.ItemHeight();
    case LB_SETITEMHEIGHT:
        // Only the low word of lParam is used, at least 1. It replaces the cached height, so
        // ItemHeight stops asking the parent.
        s.measured = std::max(1, static_cast<int>(LOWORD(lParam)));
        changed();
        return 0;
    case LB_GETITEMRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam); r && m.At(static_cast<int>(wParam))) {
            RECT client;
            GetClientRect(hwnd, &client);
            *r = m.ItemRect(static_cast<int>(wParam), client.right);
            return 0;
        }
        return LB_ERR;
    case LB_ITEMFROMPOINT: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int i = m.ItemFromPoint(pt);
        // A point on no row gets the last row's index in the low word and 1 in the high word; an
        // empty list gives low word 0.
        return i >= 0 ? i : MAKELONG(static_cast<WORD>(std::max(0, m.Count() - 1)), 1);
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // State is attached before any other message so later messages find it. LBS_SORT sets sorted
    // insertion, and lpCreateParams is taken as the combo handle.
    if (message == WM_NCCREATE) {
        auto state = std::make_shared<ListBoxState>();
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        state->model.SetSorted(cs->style & LBS_SORT);
        state->combo = static_cast<HWND>(cs->lpCreateParams);  // a drop list names its combo
        SetState(hwnd, state);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<ListBoxState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Common messages are handled elsewhere. After a font change, the cache is cleared and Layout
    // measures the row height again.
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result)) {
        if (message == WM_SETFONT) {
            s->measured = 0;
            Layout(hwnd, *s);
        }
        return result;
    }
    ListBoxModel& m = s->model;
    ListBoxSink sink(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        Layout(hwnd, *s);
        return 0;
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT& update) { Paint(hwnd, *s, dc, update); });
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (!s->combo && (GetWindowLongPtr(hwnd, GWL_STYLE) & LBS_NOTIFY))
            SendCommand(hwnd, s->focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        // For an open drop list, a press outside its client area closes it with wParam FALSE. A
        // standalone list takes the focus before selecting.
        if (s->combo) {
            RECT client;
            GetClientRect(hwnd, &client);
            if (!PtInRect(&client, pt)) {  // a press outside the open list closes it unchanged
                SendMessage(s->combo, kDropListClosed, FALSE, 0);
                return 0;
            }
        } else {
            SetFocus(hwnd);
        }
        // Shift and Ctrl come from the message's key flags.
        m.ButtonDown(pt, sink, KeysOf(hwnd, *s, wParam & MK_SHIFT, wParam & MK_CONTROL));
        return 0;
    case WM_MOUSEMOVE:
        // Once a press is tracked, moves go to the model as a drag instead of following the
        // pointer.
        if (s->combo && !m.Tracking()) {
            // The open list follows the pointer before any press.
            int i = m.ItemFromPoint(pt);
            if (i >= 0 && i != m.CurSel()) {
                m.SetCurSel(i);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        }
        m.MouseMove(pt, sink, KeysOf(hwnd, *s, wParam & MK_SHIFT, wParam & MK_CONTROL));
        return 0;
    case WM_LBUTTONUP: {
        // Read before ButtonUp clears it: true only if the press began in this list.
        bool pressedHere = m.Tracking();
        m.ButtonUp(sink);
        if (s->combo) {
            // The release of the press that opened the list, outside it, leaves it open.
            RECT client;
            GetClientRect(hwnd, &client);
            bool inside = PtInRect(&client, pt);
            // A release inside closes the list with wParam TRUE, and a release after a press that
            // began in the list also closes it. Otherwise capture is taken again so the next press
            // outside still reaches this window.
            if (inside || pressedHere)
                SendMessage(s->combo, kDropListClosed, inside, 0);
            else if (GetCapture() != hwnd)
                SetCapture(hwnd);
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        m.DoubleClick(pt, sink);
        return 0;
    case WM_KEYDOWN:
        // Shift is read from the keyboard state and Ctrl is passed as false. The Layout afterwards
        // syncs the scroll bar with any scrolling the key caused.
        m.KeyDown(static_cast<UINT>(wParam), sink, KeysOf(hwnd, *s, GetKeyState(VK_SHIFT) < 0, false));
        Layout(hwnd, *s);
        return 0;
    case WM_VSCROLL: {
        // A line moves one row and a page moves VisibleCount rows (at least 1). Repaint and scroll
        // bar update run only if the top row actually changed.
        int page = std::max(1, m.VisibleCount());
        int top = ScrollTarget(LOWORD(wParam), m.TopIndex(), 1, page, HIWORD(wParam), m.Count());
        if (m.SetTopIndex(top)) {
            InvalidateRect(hwnd, nullptr, TRUE);
            Layout(hwnd, *s);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Each wheel message scrolls one row, up for a positive delta, whatever the delta's size.
        SendMessage(hwnd, WM_VSCROLL, static_cast<short>(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    case WM_GETDLGCODE:
        // Keeps arrow keys and characters away from dialog navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        return s->combo ? 3 /* MA_NOACTIVATE: the combo keeps the focus */ : DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return ItemsMessage(hwnd, *s, message, wParam, lParam);
    }
}

}  // namespace

// Both classes share one procedure; a ComboLBox differs only through the combo handle it receives
// at creation.
void RegisterListBoxClasses()
{
    RegisterBuiltInClass(WC_LISTBOX, &ListBoxProc);
    RegisterBuiltInClass(WC_COMBOLBOX, &ListBoxProc);
}

}  // namespace platform::ui
