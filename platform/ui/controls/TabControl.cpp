// The "SysTabControl32" procedure: TabModel in a window; owner-drawn tabs go to the parent as
// WM_DRAWITEM.

#include "platform/ui/Input.h"
#include "platform/ui/controls/TabModel.h"

namespace platform::ui {

namespace {

// fixedWidth and fixedHeight come from TCM_SETITEMSIZE, and 0 means "measure". The image list is
// only borrowed.
struct TabState : ControlState {
    TabModel model;
    HIMAGELIST images = nullptr;
    int fixedWidth = 0;
    int fixedHeight = 0;
};

class TabSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    LRESULT Notify(const Notice& n) override
    {
        // The key notice carries the virtual key after the header. Every other notice goes out as
        // a bare header.
        if (n.code == TCN_KEYDOWN) {
            struct {
                NMHDR hdr;
                WORD wVKey;
                UINT flags;
            } key{{}, static_cast<WORD>(n.key), 0};
            return SendNotify(m_hwnd, key.hdr, n.code);
        }
        NMHDR header{};
        return SendNotify(m_hwnd, header, n.code);
    }
};

void Layout(HWND hwnd, TabState& s)
{
    // Measuring uses a memory DC with the control's font selected, so text widths match what Paint
    // will draw.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s.images, &cx, &cy);
    bool fixed = GetWindowLongPtr(hwnd, GWL_STYLE) & TCS_FIXEDWIDTH;
    // The row fits both the text and the icon. With a text height of 13 and an icon height of 16,
    // the row is max(21, 22) = 22 pixels.
    int height = s.fixedHeight ? s.fixedHeight : std::max(static_cast<int>(tm.tmHeight) + 8, cy + 6);
    s.model.Layout(
        [dc](const std::string& text) {
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
            return static_cast<int>(size.cx);
        },
        cx, height, fixed ? (s.fixedWidth ? s.fixedWidth : 96) : 0);
    SelectObject(dc, old);
    DeleteDC(dc);
}

void Paint(HWND hwnd, TabState& s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    std::function<void(int, const RECT&)> ownerDraw;
    // Only TCS_OWNERDRAWFIXED installs the callback. Without it, PaintTabs draws the labels
    // itself.
    if (style & TCS_OWNERDRAWFIXED)
        ownerDraw = [&](int index, const RECT& r) {
            UINT state = index == s.model.CurSel() ? ODS_SELECTED : 0U;
            DRAWITEMSTRUCT dis{ODT_TAB, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                               state, hwnd, dc, r, static_cast<ULONG_PTR>(s.model.At(index)->lParam)};
            SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        };
    PaintTabs(dc, s.model, client, s.images, style & TCS_HOTTRACK, ownerDraw);
}

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        SetState(hwnd, std::make_shared<TabState>());
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<TabState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result)) {
        // A font change alters text widths, so the tabs are laid out again after the common
        // handler has stored the font.
        if (message == WM_SETFONT)
            Layout(hwnd, *s);
        return result;
    }
    TabModel& m = s->model;
    TabSink sink(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    // Any change to the items, the image list or the sizes lays the tabs out again and repaints
    // the control. This also runs when the change failed.
    auto changed = [&] {
        Layout(hwnd, *s);
        InvalidateRect(hwnd, nullptr, TRUE);
    };
    switch (message) {
    case WM_CREATE:
        Layout(hwnd, *s);
        return 0;
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) { Paint(hwnd, *s, dc); });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!(style & TCS_FOCUSNEVER))
            SetFocus(hwnd);
        m.ButtonDown(pt, sink);
        return 0;
    case WM_LBUTTONUP:
        m.ButtonUp(pt, sink);
        return 0;
    case WM_MOUSEMOVE:
        m.MouseMove(pt, style & TCS_HOTTRACK, sink);
        return 0;
    case WM_KEYDOWN:
        m.KeyDown(static_cast<UINT>(wParam), sink);
        return 0;
    case WM_GETDLGCODE:
        // The dialog passes arrow keys on, so KeyDown can move the selection.
        return DLGC_WANTARROWS;
    case TCM_GETITEMCOUNT:
        return m.Count();
    case TCM_INSERTITEM: {
        auto* item = reinterpret_cast<const TCITEM*>(lParam);
        // A null item inserts nothing and returns -1.
        int index = item ? m.Insert(static_cast<int>(wParam), *item) : -1;
        changed();
        return index;
    }
    case TCM_SETITEM: {
        auto* item = reinterpret_cast<const TCITEM*>(lParam);
        bool ok = item && m.Set(static_cast<int>(wParam), *item);
        changed();
        return ok;
    }
    case TCM_GETITEM:
        return lParam && m.Get(static_cast<int>(wParam), *reinterpret_cast<TCITEM*>(lParam));
    case TCM_DELETEITEM: {
        bool ok = m.Delete(static_cast<int>(wParam));
        changed();
        return ok;
    }
    case TCM_DELETEALLITEMS:
        m.DeleteAll();
        changed();
        return TRUE;
    case TCM_GETCURSEL:
        return m.CurSel();
    case TCM_SETCURSEL: {
        int old = m.SetCurSel(static_cast<int>(wParam));  // tells nobody, as documented
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETCURFOCUS:
        // Focus and selection are the same thing here. TCM_SETCURFOCUS changes the selection
        // without notices, just as TCM_SETCURSEL does.
        return m.CurSel();
    case TCM_SETCURFOCUS:
        m.SetCurSel(static_cast<int>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TCM_GETITEMRECT:
        // At guards the index, so a bad index returns FALSE and leaves the rectangle untouched.
        if (auto* r = reinterpret_cast<RECT*>(lParam); r && m.At(static_cast<int>(wParam))) {
            *r = m.ItemRect(static_cast<int>(wParam));
            return TRUE;
        }
        return FALSE;
    case TCM_HITTEST:
        if (auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam))
            return m.HitTest(info->pt, info->flags);
        return -1;
    case TCM_ADJUSTRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = m.AdjustRect(wParam != 0, *r);
        return 0;
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = s->images;
        s->images = reinterpret_cast<HIMAGELIST>(lParam);
        changed();
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s->images);
    case TCM_SETITEMSIZE: {
        // The old width goes in the low word and the current row height in the high word. Setting
        // MAKELPARAM(120, 24) fixes tabs at 120 wide and 24 high.
        LRESULT old = MAKELPARAM(static_cast<WORD>(s->fixedWidth), static_cast<WORD>(m.RowHeight()));
        s->fixedWidth = LOWORD(lParam);
        s->fixedHeight = HIWORD(lParam);
        changed();
        return old;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterTabClass() { RegisterBuiltInClass(WC_TABCONTROL, &TabProc); }

}  // namespace platform::ui
