// The "SysHeader32" procedure: HeaderModel in a window; owner-drawn items go to the parent as
// WM_DRAWITEM.

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/controls/HeaderModel.h"

namespace platform::ui {

namespace {

// Per-window data: the model, plus an image-list handle that HDM_SETIMAGELIST swaps and this file
// never destroys.
struct HeaderState : ControlState {
    HeaderModel model;
    HIMAGELIST images = nullptr;
};

class HeaderSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    // Turns a model notice into an NMHEADER: n.item becomes the item, and n.key travels as its
    // width under HDI_WIDTH. Both structures live on the stack only for the length of SendNotify,
    // so a receiver must not keep pitem.
    LRESULT Notify(const Notice& n) override
    {
        HDITEM item{};
        item.mask = HDI_WIDTH;
        item.cxy = static_cast<int>(n.key);
        NMHEADER header{};
        header.iItem = n.item;
        header.pitem = &item;
        return SendNotify(m_hwnd, header.hdr, n.code);
    }
};

// The client height, which the model needs for item rectangles and hit tests.
int Height(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r.bottom;
}

void Paint(HWND hwnd, HeaderState& state, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    HeaderColors colors = DefaultHeaderColors();
    const HeaderModel& model = state.model;
    // Tracks the right edge of the last item in order. It starts at minus the scroll, so an empty
    // header fills from there.
    int right = -model.Scroll();
    for (int index : model.Order()) {
        RECT r = model.ItemRect(index, client.bottom);
        // Updated before the visibility check, so items scrolled out of view still move the edge.
        right = r.right;
        if (r.right <= client.left || r.left >= client.right)
            continue;  // only what shows
        const HeaderModel::Item& item = *model.At(index);
        bool pressed = model.Pressed() == index;
        // Owner-drawn items go to the parent, with their lParam as itemData and ODS_SELECTED while
        // pressed; all other items are drawn here.
        if (item.format & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_HEADER, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index),
                               ODA_DRAWENTIRE, pressed ? ODS_SELECTED : 0U, hwnd, dc, r,
                               static_cast<ULONG_PTR>(item.lParam)};
            SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        } else {
            PaintHeaderItem(dc, item, r, pressed, state.images, colors);
        }
    }
    // The space right of the last item shows as an empty raised cell.
    if (right < client.right) {
        RECT rest{right, 0, client.right, client.bottom};
        FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
    }
}

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is created at WM_NCCREATE; messages that arrive before it find no state and go to
    // DefWindowProc.
    if (message == WM_NCCREATE) {
        SetState(hwnd, std::make_shared<HeaderState>());
        return TRUE;
    }
    auto* state = StateOf<HeaderState>(hwnd);
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Shared handling runs first and can consume a message before the header sees it.
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    HeaderModel& model = state->model;
    HeaderSink sink(hwnd);
    // Meaningful only for the mouse messages; the other cases ignore it.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) { Paint(hwnd, *state, dc); });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        model.ButtonDown(pt, Height(hwnd), sink);
        return 0;
    case WM_MOUSEMOVE:
        model.MouseMove(pt, Height(hwnd), sink);
        return 0;
    case WM_LBUTTONUP:
        model.ButtonUp(pt, Height(hwnd), sink);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture ends any drag or press in progress in the model.
        model.Cancel(sink);
        return 0;
    case WM_SETCURSOR: {
        POINT cursor;
        // For WM_SETCURSOR, lParam holds hit-test and mouse codes rather than a point, so the
        // cursor position is read and mapped to client coordinates.
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        UINT flags;
        if (model.HitTest(cursor, Height(hwnd), flags) >= 0 && flags == HHT_ONDIVIDER) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case HDM_GETITEMCOUNT:
        return model.Count();
    case HDM_INSERTITEM: {
        auto* item = reinterpret_cast<const HDITEM*>(lParam);
        if (!item)
            return -1;
        // The model returns the index the item actually received, which is passed back to the
        // caller.
        int index = model.Insert(static_cast<int>(wParam), *item);
        InvalidateRect(hwnd, nullptr, TRUE);
        return index;
    }
    case HDM_DELETEITEM:
        InvalidateRect(hwnd, nullptr, TRUE);
        return model.Delete(static_cast<int>(wParam));
    case HDM_GETITEM:
        // A null output pointer gives FALSE without touching the model.
        return lParam && model.Get(static_cast<int>(wParam), *reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM: {
        auto* item = reinterpret_cast<const HDITEM*>(lParam);
        if (!item)
            return FALSE;
        bool ok;
        if (item->mask & HDI_WIDTH) {
            // Width changes tell the parent (the list view keeps its columns from them).
            ok = model.SetWidth(static_cast<int>(wParam), item->cxy, sink);
            HDITEM rest = *item;
            rest.mask &= ~HDI_WIDTH;
            // Set sits to the left of the &&, so the remaining fields are applied even when
            // SetWidth fails; both must succeed for TRUE.
            ok = model.Set(static_cast<int>(wParam), rest) && ok;
        } else {
            ok = model.Set(static_cast<int>(wParam), *item);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok;
    }
    case HDM_GETITEMRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam); r && static_cast<int>(wParam) < model.Count()) {
            *r = model.ItemRect(static_cast<int>(wParam), Height(hwnd));
            return TRUE;
        }
        return FALSE;
    case HDM_HITTEST:
        if (auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam)) {
            info->iItem = model.HitTest(info->pt, Height(hwnd), info->flags);
            return info->iItem;
        }
        return -1;
    case HDM_LAYOUT:
        if (auto* layout = reinterpret_cast<HDLAYOUT*>(lParam); layout && layout->prc && layout->pwpos) {
            // The height is the font's height plus 6 pixels, or 0 with HDS_HIDDEN. The header
            // takes the top of the given rectangle, and its top moves down by that height for the
            // caller's remaining layout.
            int height = (GetWindowLongPtr(hwnd, GWL_STYLE) & HDS_HIDDEN) ? 0 : FontMetrics(ControlFont(hwnd)).tmHeight + 6;
            RECT* r = layout->prc;
            *layout->pwpos = WINDOWPOS{hwnd, nullptr, r->left, r->top, r->right - r->left, height, SWP_NOZORDER};
            r->top += height;
            return TRUE;
        }
        return FALSE;
    case HDM_SETIMAGELIST: {
        HIMAGELIST old = state->images;
        state->images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        // The previous handle goes back to the caller; the header keeps only the new one.
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(state->images);
    case HDM_ORDERTOINDEX:
        return model.OrderToIndex(static_cast<int>(wParam));
    case HDM_GETORDERARRAY: {
        auto* out = reinterpret_cast<int*>(lParam);
        // wParam is the size of the caller's array, so an array smaller than the item count is
        // refused instead of overrun.
        if (!out || static_cast<int>(wParam) < model.Count())
            return FALSE;
        std::copy(model.Order().begin(), model.Order().end(), out);
        return TRUE;
    }
    case HDM_SETORDERARRAY: {
        auto* in = reinterpret_cast<const int*>(lParam);
        if (!in)
            return FALSE;
        // Exactly wParam entries are read, and the model decides whether they form a valid order.
        bool ok = model.SetOrder(std::vector<int>(in, in + wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Registers HeaderProc under WC_HEADER, so windows of that class get the behaviour above.
void RegisterHeaderClass() { RegisterBuiltInClass(WC_HEADER, &HeaderProc); }

// The list view scrolls its header sideways with its rows.
void SetHeaderScroll(HWND header, int x)
{
    // Repaints only when the offset actually changes; a window without header state is ignored.
    if (auto* state = StateOf<HeaderState>(header); state && state->model.Scroll() != x) {
        state->model.SetScroll(x);
        InvalidateRect(header, nullptr, TRUE);
    }
}

}  // namespace platform::ui
