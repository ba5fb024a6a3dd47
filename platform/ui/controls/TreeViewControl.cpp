// The "SysTreeView32" procedure: TreeViewModel in a window. Item handles are the model's ids.

#include <algorithm>
#include <cstring>

#include "platform/ui/Input.h"
#include "platform/ui/controls/ScrollBars.h"
#include "platform/ui/controls/TreeViewModel.h"

namespace platform::ui {

namespace {

struct TreeViewState : ControlState {
    TreeViewModel model;
    HFONT boldFont = nullptr;  // made from the control's font for TVIS_BOLD items; ours to delete
    bool focused = false;
    ~TreeViewState() override
    {
        if (boldFont)
            DeleteObject(boldFont);
    }
};

// Handles are ids cast to pointers, so an id of 0 from the model comes out as a null HTREEITEM.
HTREEITEM HandleOf(int id) { return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(id)); }

// The model's id of a handle; 0 for none and for the root.
int IdOf(HTREEITEM item)
{
    // Anything outside 1..INT32_MAX, negative values included, reads as 0. A handle HandleOf did
    // not make from a positive id therefore names no item.
    intptr_t value = reinterpret_cast<intptr_t>(item);
    return value > 0 && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

TVITEM ItemRecord(const TreeViewModel& m, int id)
{
    TVITEM item{};
    // stateMask equals the state, so a notification claims only the bits that are set. An unknown
    // id gets lParam 0.
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = HandleOf(id);
    item.state = m.State(id);
    item.stateMask = item.state;
    item.lParam = m.At(id) ? m.At(id)->data : 0;
    return item;
}

class TreeViewSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    // Click notices, and any notice before the state exists, go out as a bare NMHDR. The rest
    // become an NMTREEVIEW whose action is n.key and whose new item is n.item. For selection
    // changes, n.subItem supplies the old item. The parent's answer is returned to the model.
    LRESULT Notify(const Notice& n) override
    {
        auto* s = StateOf<TreeViewState>(m_hwnd);
        if (!s || n.code == NM_CLICK || n.code == NM_DBLCLK) {
            NMHDR header{};
            return SendNotify(m_hwnd, header, n.code);
        }
        NMTREEVIEW tv{};
        tv.action = n.key;
        tv.itemNew = ItemRecord(s->model, n.item);
        if (n.code == TVN_SELCHANGING || n.code == TVN_SELCHANGED)
            tv.itemOld = ItemRecord(s->model, n.subItem);
        return SendNotify(m_hwnd, tv.hdr, n.code);
    }
};

// Rebuilds the bold copy from the control's current font. It runs on WM_SETFONT, or on the first
// paint if no font was ever set.
void MakeBoldFont(HWND hwnd, TreeViewState& s)
{
    if (s.boldFont)
        DeleteObject(s.boldFont);
    LOGFONT lf{};
    GetObject(ControlFont(hwnd), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    s.boldFont = CreateFontIndirect(&lf);
}

void Layout(HWND hwnd, TreeViewState& s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    HFONT font = ControlFont(hwnd);
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    // Row height is the font height plus 3 and the indent is 19. Text widths are measured in a
    // memory DC holding the control font.
    s.model.SetView(FontMetrics(font).tmHeight + 3, client.bottom, 19, style & TVS_LINESATROOT,
                    [font](const std::string& text) {
                        HDC dc = CreateCompatibleDC(nullptr);
                        HGDIOBJ old = SelectObject(dc, font);
                        SIZE size{0, 0};
                        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
                        SelectObject(dc, old);
                        DeleteDC(dc);
                        return static_cast<int>(size.cx);
                    });
    int rows = static_cast<int>(s.model.VisibleItems().size());
    s.model.SetTopRow(s.model.TopRow());  // keeps the top row in range after a resize
    // With 30 visible rows and 10 fitting, the range is 0..29, the page is 10 and the position is
    // the top row.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, rows - 1),
                    static_cast<UINT>(std::max(1, s.model.VisibleCount())), s.model.TopRow(), 0};
    // A tree that fits and lacks WS_VSCROLL is given no scroll info.
    if (style & WS_VSCROLL || rows > s.model.VisibleCount())
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    // Rows wider than the view scroll sideways.
    int width = s.model.ContentWidth();
    // The client is read again after the vertical bar is set, because showing a bar can narrow the
    // client area.
    GetClientRect(hwnd, &client);
    // Clamps the sideways offset to the overflow. Content 300 wide in a 200 client allows at most
    // 100, and content that shrinks to 150 forces 0.
    s.model.SetLeft(std::min(s.model.Left(), std::max(0, width - static_cast<int>(client.right))));
    SCROLLINFO across{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, width - 1),
                      static_cast<UINT>(std::max(1, static_cast<int>(client.right))), s.model.Left(), 0};
    if (style & WS_HSCROLL || width > client.right)
        SetScrollInfo(hwnd, SB_HORZ, &across, TRUE);
}

void Paint(HWND hwnd, TreeViewState& s, HDC dc, const RECT& update)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Only the update rectangle is cleared; PaintTreeView gets both it and the client rectangle.
    FillRect(dc, &update, GetSysColorBrush(COLOR_WINDOW));
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (!s.boldFont)
        MakeBoldFont(hwnd, s);
    TreePaintStyle look{(style & TVS_HASBUTTONS) != 0, (style & TVS_HASLINES) != 0, (style & TVS_LINESATROOT) != 0,
                        (style & TVS_SHOWSELALWAYS) != 0, s.focused, s.boldFont};
    PaintTreeView(dc, s.model, client, update, look);
}

// A null handle appends like TVI_LAST. Any other handle is taken as the sibling's id, which is 0
// if it names no item.
int InsertAfter(HTREEITEM after)
{
    if (after == TVI_FIRST)
        return TreeViewModel::kFirst;
    if (after == TVI_SORT)
        return TreeViewModel::kSort;
    if (after == TVI_LAST || after == nullptr)
        return TreeViewModel::kLast;
    return IdOf(after);
}

int NextItem(const TreeViewModel& m, UINT code, int id)
{
    switch (code) {
    case TVGN_ROOT: return m.FirstRoot();
    case TVGN_NEXT: return m.Next(id);
    case TVGN_PREVIOUS: return m.Prev(id);
    case TVGN_PARENT: return m.Parent(id);
    // TVGN_CHILD without an item gives the first root.
    case TVGN_CHILD: return id ? m.FirstChild(id) : m.FirstRoot();
    case TVGN_CARET: return m.Selected();
    case TVGN_FIRSTVISIBLE:
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        // Visible navigation walks the flattened list of rows shown through expanded parents. With
        // rows [4,7,9] and top row 1, the first visible is 7, and the next visible after 9 is 0,
        // which becomes a null handle.
        std::vector<int> rows = m.VisibleItems();
        if (code == TVGN_FIRSTVISIBLE)
            return m.TopRow() < static_cast<int>(rows.size()) ? rows[m.TopRow()] : 0;
        auto it = std::find(rows.begin(), rows.end(), id);
        if (it == rows.end())
            return 0;
        if (code == TVGN_NEXTVISIBLE)
            return it + 1 != rows.end() ? *(it + 1) : 0;
        return it != rows.begin() ? *(it - 1) : 0;
    }
    default: return 0;
    }
}

bool GetItem(const TreeViewModel& m, TVITEM& item)
{
    int id = IdOf(item.hItem);
    const auto* found = m.At(id);
    if (!found)
        return false;
    if (item.mask & TVIF_TEXT) {
        // Asking for text without a buffer fails the whole call, even if other fields were
        // requested too.
        if (!item.pszText || item.cchTextMax <= 0)
            return false;
        CopyToBuffer(found->text, item.pszText, item.cchTextMax);
    }
    if (item.mask & TVIF_PARAM)
        item.lParam = found->data;
    if (item.mask & TVIF_STATE)
        item.state = m.State(id) & item.stateMask;
    if (item.mask & TVIF_CHILDREN)
        item.cChildren = found->firstChild ? 1 : 0;
    return true;
}

bool SetItem(TreeViewModel& m, const TVITEM& item)
{
    int id = IdOf(item.hItem);
    if (!m.At(id))
        return false;
    // Callback or null text leaves the stored text as it was rather than clearing it.
    if ((item.mask & TVIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACK)
        m.SetText(id, item.pszText);
    if (item.mask & TVIF_PARAM)
        m.SetData(id, item.lParam);
    if (item.mask & TVIF_STATE)
        m.SetState(id, item.state, item.stateMask);
    return true;
}

LRESULT ItemsMessage(HWND hwnd, TreeViewState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeViewModel& m = s.model;
    TreeViewSink sink(hwnd);
    // Every mutating message lays out and repaints the whole window afterwards, even when the
    // model refused the change.
    auto changed = [&] {
        Layout(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
    };
    auto item = [&] { return IdOf(reinterpret_cast<HTREEITEM>(lParam)); };
    switch (message) {
    case TVM_INSERTITEM: {
        auto* insert = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
        if (!insert)
            return 0;
        const TVITEM& tv = insert->item;
        // Callback text is stored as empty, since the model keeps only plain strings.
        std::string text = (tv.mask & TVIF_TEXT) && tv.pszText && tv.pszText != LPSTR_TEXTCALLBACK ? tv.pszText : "";
        int parent = IdOf(insert->hParent);
        // A parent handle that is neither null, TVI_ROOT nor an item id rejects the insert with a
        // null handle.
        if (parent == 0 && insert->hParent && insert->hParent != TVI_ROOT)
            return 0;
        int id = m.Insert(parent, InsertAfter(insert->hInsertAfter), text, (tv.mask & TVIF_PARAM) ? tv.lParam : 0,
                          (tv.mask & TVIF_STATE) ? tv.state & tv.stateMask : 0);
        changed();
        return reinterpret_cast<LRESULT>(HandleOf(id));
    }
    case TVM_DELETEITEM: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        // A null or TVI_ROOT handle passes 0, the id IdOf uses for the root.
        bool ok = m.Delete(handle == nullptr || handle == TVI_ROOT ? 0 : item());
        changed();
        return ok;
    }
    case TVM_EXPAND: {
        // wParam is masked to its collapse and expand bits before it reaches the model.
        bool ok = m.Expand(item(), static_cast<UINT>(wParam) & TVE_TOGGLE, false, sink);
        changed();
        return ok;
    }
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return FALSE;
        HTREEITEM handle;  // the item comes in where the rectangle goes out
        std::memcpy(&handle, r, sizeof(handle));
        int id = IdOf(handle);
        RECT label = m.LabelRect(id);
        // Fails both for an unknown item and for one whose label rectangle is empty.
        if (!m.At(id) || IsRectEmpty(&label))
            return FALSE;
        // With wParam zero the rectangle spans the whole row, from 0 to the client's right edge.
        // Otherwise it is just the label.
        if (!wParam) {
            RECT client;
            GetClientRect(hwnd, &client);
            label.left = 0;
            label.right = client.right;
        }
        *r = label;
        return TRUE;
    }
    case TVM_GETCOUNT:
        return m.Count();
    case TVM_GETVISIBLECOUNT:
        return m.VisibleCount();
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(HandleOf(NextItem(m, static_cast<UINT>(wParam), item())));
    case TVM_SELECTITEM: {
        int id = item();
        // The caret goes through Select with TVC_UNKNOWN and is then scrolled into view. An id of
        // 0 reaches Select but skips EnsureVisible.
        if (wParam == TVGN_CARET) {
            if (!m.Select(id, TVC_UNKNOWN, sink))
                return FALSE;
            if (id)
                m.EnsureVisible(id);
        } else if (wParam == TVGN_FIRSTVISIBLE) {
            std::vector<int> rows = m.VisibleItems();
            auto it = std::find(rows.begin(), rows.end(), id);
            if (it == rows.end())
                return FALSE;
            m.SetTopRow(static_cast<int>(it - rows.begin()));
        } else {
            return FALSE;
        }
        changed();
        return TRUE;
    }
    case TVM_GETITEM:
        return lParam && GetItem(m, *reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: {
        bool ok = lParam && SetItem(m, *reinterpret_cast<const TVITEM*>(lParam));
        changed();
        return ok;
    }
    case TVM_GETITEMSTATE:
        // Here wParam carries the item and lParam the mask of state bits wanted.
        return m.State(IdOf(reinterpret_cast<HTREEITEM>(wParam))) & static_cast<UINT>(lParam);
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        // The model also fills the hit flags; a point over no item yields a null handle.
        info->hItem = HandleOf(m.HitTest(info->pt, info->flags));
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: {
        bool ok = m.EnsureVisible(item());
        changed();
        return ok;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // Default processing continues after the state is attached, so window creation goes ahead.
        SetState(hwnd, std::make_shared<TreeViewState>());
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<TreeViewState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result)) {
        // Row height and bold text both depend on the font, so a new font rebuilds the bold copy
        // and redoes the layout.
        if (message == WM_SETFONT) {
            MakeBoldFont(hwnd, *s);
            Layout(hwnd, *s);
        }
        return result;
    }
    TreeViewModel& m = s->model;
    TreeViewSink sink(hwnd);
    // Decoded for every message but meaningful only for the mouse ones.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        Layout(hwnd, *s);
        return 0;
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT& update) { Paint(hwnd, *s, dc, update); });
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        s->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        NMHDR header{};
        SendNotify(hwnd, header, s->focused ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // SetFocus runs first, so NM_SETFOCUS reaches the parent before anything the click sends.
        // The layout afterwards covers an expand or collapse the click caused.
        SetFocus(hwnd);
        m.ButtonDown(pt, style & TVS_HASBUTTONS, sink);
        Layout(hwnd, *s);
        return 0;
    case WM_LBUTTONUP:
        m.ButtonUp(sink);
        return 0;
    case WM_LBUTTONDBLCLK:
        m.DoubleClick(pt, sink);
        Layout(hwnd, *s);
        return 0;
    case WM_KEYDOWN:
        m.KeyDown(static_cast<UINT>(wParam), sink);
        Layout(hwnd, *s);
        // A key may move the selection or expand an item, so the layout is redone and the whole
        // window repainted.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_VSCROLL: {
        int page = std::max(1, m.VisibleCount());
        // Vertical scrolling counts rows: one per line, a page of visible rows, the thumb position
        // from HIWORD and m.Count() as the total. Nothing repaints unless SetTopRow reports a
        // change.
        int top = ScrollTarget(LOWORD(wParam), m.TopRow(), 1, page, HIWORD(wParam), m.Count());
        if (m.SetTopRow(top)) {
            InvalidateRect(hwnd, nullptr, TRUE);
            Layout(hwnd, *s);
        }
        return 0;
    }
    case WM_HSCROLL: {
        RECT client;
        GetClientRect(hwnd, &client);
        int page = std::max(1, static_cast<int>(client.right));
        // Sideways scrolling counts pixels: one indent per line, a page of the client width,
        // bounded by the content width.
        int left = ScrollTarget(LOWORD(wParam), m.Left(), m.Indent(), page, HIWORD(wParam), m.ContentWidth());
        if (m.SetLeft(left)) {
            InvalidateRect(hwnd, nullptr, TRUE);
            Layout(hwnd, *s);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Each wheel message scrolls one line whatever its delta; a positive delta scrolls up.
        SendMessage(hwnd, WM_VSCROLL, static_cast<short>(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    case WM_GETDLGCODE:
        // Claims arrows and characters so a dialog does not take them for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return ItemsMessage(hwnd, *s, message, wParam, lParam);
    }
}

}  // namespace

void RegisterTreeViewClass() { RegisterBuiltInClass(WC_TREEVIEW, &TreeViewProc); }

}  // namespace platform::ui
