// The "SysListView32" procedure (report view): ListViewModel in a window with a real header child,
// scroll bars, the custom-draw and owner-draw protocols around the default cell painter.

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/controls/ListViewModel.h"
#include "platform/ui/controls/ScrollBars.h"

namespace platform::ui {

// Moves the header child sideways to match the rows' horizontal scroll. Layout and ScrollTo pass
// it the model's ScrollX, and so does the scroll-bar path through ScrollTo.
void SetHeaderScroll(HWND header, int x);

namespace {

// Per-window state. WM_NCCREATE attaches it with SetState, and StateOf finds it again for every
// later message. It holds the model and the window-side pieces the model does not know about: the
// header child, image lists, colors, focus and layout flags.
struct ListViewState : ControlState {
    ListViewModel model;
    HWND header = nullptr;
    // Indexed by the LVSIL_ values 0, 1 and 2. LVM_SETIMAGELIST and LVM_GETIMAGELIST refuse any
    // other index.
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};  // normal, small, state
    // CLR_DEFAULT means the color is not set. Or() then substitutes the list's default colors when
    // painting, or the system colors when a GET message asks.
    COLORREF background = CLR_DEFAULT, text = CLR_DEFAULT, textBackground = CLR_DEFAULT;
    // Zero means the parent has not been asked yet. RowHeight stores at least 1, so the parent
    // hears WM_MEASUREITEM once per window.
    int measuredHeight = 0;  // owner-drawn rows: the parent's answer, asked once
    bool focused = false;
    // Guards Layout against re-entry. Setting the scroll bars can resize the client area and send
    // WM_SIZE, which calls Layout again.
    bool inLayout = false;
    // While the owner fills the list with drawing off, the scroll bars wait for drawing to come
    // back: setting them for every row added cost more than adding the rows.
    bool redrawOff = false;
    // Set when UpdateScrollBars skipped its work under redrawOff. WM_SETREDRAW lays out again when
    // drawing returns only if this is set.
    bool barsStale = false;
};

// Turns the model's Notice into the WM_NOTIFY structure its code expects and sends it to the
// parent through SendNotify.
class ListSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    LRESULT Notify(const Notice& n) override
    {
        auto* state = StateOf<ListViewState>(m_hwnd);
        // When RowAt gives no row for n.item, the lParam copied into the notice stays 0.
        const ListViewModel::Row* row = state ? state->model.RowAt(n.item) : nullptr;
        // Clicks get NMITEMACTIVATE and key presses get NMLVKEYDOWN. Every other code, such as
        // item changes or LVN_COLUMNCLICK, gets NMLISTVIEW.
        if (n.code == NM_CLICK || n.code == NM_DBLCLK || n.code == NM_RCLICK) {
            NMITEMACTIVATE a{};
            a.iItem = n.item;
            a.iSubItem = n.subItem;
            a.ptAction = n.pt;
            a.lParam = row ? row->lParam : 0;
            return SendNotify(m_hwnd, a.hdr, n.code);
        }
        if (n.code == LVN_KEYDOWN) {
            NMLVKEYDOWN k{};
            k.wVKey = static_cast<WORD>(n.key);
            return SendNotify(m_hwnd, k.hdr, n.code);
        }
        NMLISTVIEW lv{};
        lv.iItem = n.item;
        lv.iSubItem = n.subItem;
        lv.uNewState = n.newState;
        lv.uOldState = n.oldState;
        lv.uChanged = n.changed;
        lv.ptAction = n.pt;
        lv.lParam = row ? row->lParam : 0;
        return SendNotify(m_hwnd, lv.hdr, n.code);
    }
};

// Null when no ListViewState is attached to the window.
ListViewState* State(HWND hwnd) { return StateOf<ListViewState>(hwnd); }

// Owner-drawn fixed rows take the parent's measured height. Other rows take the largest of font
// height + 3, small icon height + 1 and state icon height + 1. For example, a 13-pixel font with
// 16-pixel small icons gives 17 unless the state images are taller.
int RowHeight(HWND hwnd, ListViewState& s)
{
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & LVS_OWNERDRAWFIXED) {
        if (!s.measuredHeight) {
            MEASUREITEMSTRUCT mis{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, 0,
                                  static_cast<UINT>(FontMetrics(ControlFont(hwnd)).tmHeight + 3), 0};
            // The parent gets font height + 3 as a proposal in itemHeight. It may overwrite the
            // value or leave it as it is.
            SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
            // The clamp keeps a zero answer from giving zero-height rows. It also makes sure the
            // answer is cached rather than asked for again on every call.
            s.measuredHeight = std::max(1, static_cast<int>(mis.itemHeight));
        }
        return s.measuredHeight;
    }
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy);
    int sx = 0, sy = 0;
    ImageList_GetIconSize(s.images[LVSIL_STATE], &sx, &sy);
    return std::max({static_cast<int>(FontMetrics(ControlFont(hwnd)).tmHeight) + 3, cy + 1, sy + 1});
}

// The vertical bar counts rows and the horizontal bar counts pixels. With 50 rows and 20 per page,
// the range is 0..49 with a page of 20, so the thumb can reach top row 30.
void UpdateScrollBars(HWND hwnd, ListViewState& s)
{
    // While drawing is off, only remember that the bars are out of date.
    if (s.redrawOff) {
        s.barsStale = true;
        return;
    }
    s.barsStale = false;
    const ListViewModel& m = s.model;
    // The max(0, ...) gives an empty list the range 0..0, and the page is never below 1.
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, m.Count() - 1),
                 static_cast<UINT>(std::max(1, m.CountPerPage())), m.TopIndex(), 0};
    SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
    SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, m.TotalWidth() - 1),
                 static_cast<UINT>(std::max<LONG>(1, m.GetMetrics().client.cx)), m.ScrollX(), 0};
    SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
}

// Places the header, measures rows and sets the scroll bars; the bars may change the client
// area, which lays out again (once).
void Layout(HWND hwnd)
{
    ListViewState* s = State(hwnd);
    if (!s || s->inLayout)
        return;
    s->inLayout = true;
    // At most two passes. If showing or hiding a bar changed the client size, the second pass
    // places the header and sets the metrics for the new size. For example, rows that overflow
    // bring in the vertical bar, which narrows the client area.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client;
        GetClientRect(hwnd, &client);
        int headerHeight = 0;
        if (IsWindow(s->header)) {
            RECT area = client;
            WINDOWPOS pos{};
            HDLAYOUT layout{&area, &pos};
            // HDM_LAYOUT fills pos with the header's band at the top of area.
            SendMessage(s->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
            // With LVS_NOCOLUMNHEADER the header is still placed but hidden, and the rows start at
            // the top of the client area.
            bool hidden = GetWindowLongPtr(hwnd, GWL_STYLE) & LVS_NOCOLUMNHEADER;
            headerHeight = hidden ? 0 : pos.cy;
            SetWindowPos(s->header, nullptr, pos.x, pos.y, pos.cx, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(s->header, hidden ? SW_HIDE : SW_SHOWNA);
        }
        ListViewModel::Metrics m;
        // The client rectangle starts at 0,0, so right and bottom are the width and height.
        m.client = {client.right, client.bottom};
        m.headerHeight = headerHeight;
        m.rowHeight = RowHeight(hwnd, *s);
        int cx = 0, cy = 0;
        // Icon sizes go into the metrics only when the size query succeeds. Otherwise the Metrics
        // defaults stay.
        if (ImageList_GetIconSize(s->images[LVSIL_SMALL], &cx, &cy))
            m.smallIcon = {cx, cy};
        if (ImageList_GetIconSize(s->images[LVSIL_STATE], &cx, &cy))
            m.stateIcon = {cx, cy};
        s->model.SetMetrics(m);
        UpdateScrollBars(hwnd, *s);
        // Keeps the header aligned with ScrollX, which the new metrics may have moved.
        if (IsWindow(s->header))
            SetHeaderScroll(s->header, s->model.ScrollX());
        RECT after;
        GetClientRect(hwnd, &after);
        // An unchanged client size means the bars did not shift anything, so one pass is enough.
        if (after.right == client.right && after.bottom == client.bottom)
            break;
    }
    s->inLayout = false;
}

void RowsChanged(HWND hwnd)
{
    if (ListViewState* s = State(hwnd)) {
        // Setting the current top again lets the model clamp it to the new row count. Deleting
        // rows past MaxTop, for example, moves the top up, and the whole window repaints.
        if (s->model.SetTopIndex(s->model.TopIndex()))
            InvalidateRect(hwnd, nullptr, TRUE);
        UpdateScrollBars(hwnd, *s);
    }
}

// Scrolls to a new top row and repaints the rows' area.
void ScrollTo(HWND hwnd, ListViewState& s, int top, int x)
{
    // Both axes are set first, so one repaint and one bar update cover a diagonal move.
    bool moved = s.model.SetTopIndex(top);
    bool movedX = s.model.SetScrollX(x);
    // Nothing moved, for example at the clamp limits, so nothing is repainted.
    if (!moved && !movedX)
        return;
    RECT rows;
    GetClientRect(hwnd, &rows);
    // A vertical-only move leaves the header band alone. A horizontal move repaints the whole
    // client area, and the header child shifts itself through SetHeaderScroll.
    if (!movedX)
        rows.top = s.model.GetMetrics().headerHeight;
    InvalidateRect(hwnd, &rows, TRUE);
    if (movedX && IsWindow(s.header))
        SetHeaderScroll(s.header, s.model.ScrollX());
    UpdateScrollBars(hwnd, s);
}

COLORREF Or(COLORREF c, COLORREF fallback) { return c == CLR_DEFAULT ? fallback : c; }

// Stamps the stage and sends NM_CUSTOMDRAW. The parent's answer is the CDRF_ flags that the caller
// tests.
LRESULT CustomDraw(HWND hwnd, NMLVCUSTOMDRAW& cd, DWORD stage)
{
    cd.nmcd.dwDrawStage = stage;
    return SendNotify(hwnd, cd.nmcd.hdr, NM_CUSTOMDRAW);
}

// Order: fill the background below the header, send the prepaint notice, then handle each visible
// row. A row is owner-drawn, or goes through item and sub-item custom draw around PaintListCell,
// then its postpaint and focus rectangle. The grid and the final postpaint come last.
void Paint(HWND hwnd, ListViewState& s, HDC dc, const RECT& update)
{
    const ListViewModel& m = s.model;
    ListColors colors = DefaultListColors();
    COLORREF background = Or(s.background, colors.background);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT area = update;
    // The header band is left out because the header child paints itself.
    area.top = std::max<LONG>(area.top, m.GetMetrics().headerHeight);
    if (area.top >= area.bottom)
        return;
    // A CLR_NONE background leaves the area unfilled.
    if (background != CLR_NONE) {
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    LRESULT paintAnswer = CustomDraw(hwnd, cd, CDDS_PREPAINT);
    // The parent painted everything. No rows, grid or postpaint follow.
    if (paintAnswer & CDRF_SKIPDEFAULT)
        return;
    // Selected rows are highlighted only while the list has focus or has LVS_SHOWSELALWAYS.
    // Otherwise they paint like other rows.
    bool showSelection = s.focused || (style & LVS_SHOWSELALWAYS);
    int first, last;
    // RowsIn gives the half-open range [first, last) of rows that meet the band.
    m.RowsIn(area.top, area.bottom, first, last);
    for (int row = first; row < last; ++row) {
        const ListViewModel::Row& r = *m.RowAt(row);
        RECT bounds = m.ItemRect(row, LVIR_BOUNDS);
        UINT itemState = ((r.state & LVIS_SELECTED) ? CDIS_SELECTED : 0U) | ((r.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0U);
        // Owner-drawn rows skip custom draw and the focus rectangle entirely. ODS_FOCUS is set
        // only when the control itself has focus.
        if (style & LVS_OWNERDRAWFIXED) {
            UINT odState = ((r.state & LVIS_SELECTED) ? ODS_SELECTED : 0U) |
                           ((s.focused && (r.state & LVIS_FOCUSED)) ? ODS_FOCUS : 0U);
            DRAWITEMSTRUCT dis{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(row),
                               ODA_DRAWENTIRE, odState, hwnd, dc, bounds, static_cast<ULONG_PTR>(r.lParam)};
            SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        cd.nmcd.rc = bounds;
        cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        cd.nmcd.uItemState = itemState;
        cd.nmcd.lItemlParam = r.lParam;
        cd.clrText = Or(s.text, colors.text);
        cd.clrTextBk = Or(s.textBackground, background);
        cd.iSubItem = 0;
        LRESULT itemAnswer = 0;
        // Item-level notices go out only if the parent asked for them at prepaint.
        if (paintAnswer & CDRF_NOTIFYITEMDRAW) {
            itemAnswer = CustomDraw(hwnd, cd, CDDS_ITEMPREPAINT);
            if (itemAnswer & CDRF_SKIPDEFAULT)
                continue;
        }
        // Saves the item colors the parent may have changed, so each cell starts from them and not
        // from the previous cell's sub-item changes.
        COLORREF itemText = cd.clrText, itemBack = cd.clrTextBk;
        // Display order, so cells follow the header's arrangement rather than the column indexes.
        for (int column : m.ColumnOrder()) {
            RECT cell = m.CellRect(row, column);
            if (cell.right <= update.left || cell.left >= update.right)
                continue;  // only the cells that show
            cd.clrText = itemText;
            cd.clrTextBk = itemBack;
            cd.iSubItem = column;
            // Reset for each cell because a sub-item handler may clear CDIS_SELECTED. The
            // highlight decision below reads the state after that handler.
            cd.nmcd.uItemState = itemState;
            if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
                cd.nmcd.rc = cell;
                if (CustomDraw(hwnd, cd, CDDS_ITEMPREPAINT | CDDS_SUBITEM) & CDRF_SKIPDEFAULT)
                    continue;
            }
            // Without LVS_EX_FULLROWSELECT, only the first column's cell is highlighted.
            bool selected = showSelection && (cd.nmcd.uItemState & CDIS_SELECTED) &&
                            (column == 0 || (m.ExStyle() & LVS_EX_FULLROWSELECT));
            COLORREF text = selected ? colors.highlightText : cd.clrText;
            COLORREF back = selected ? colors.highlight : (cd.clrTextBk == background ? CLR_NONE : cd.clrTextBk);
            PaintListCell(dc, m, row, column, cell, text, back, s.images[LVSIL_SMALL], s.images[LVSIL_STATE]);
        }
        if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
            cd.nmcd.rc = bounds;
            CustomDraw(hwnd, cd, CDDS_ITEMPOSTPAINT);
        }
        // Drawn only while focused, whether or not the selection is shown, and over the select
        // bounds rather than the whole row.
        if (s.focused && (r.state & LVIS_FOCUSED)) {
            RECT focus = m.ItemRect(row, LVIR_SELECTBOUNDS);
            DrawFocusRect(dc, &focus);
        }
    }
    // Grid lines are drawn after the rows, over them, and only within the repainted band.
    if (m.ExStyle() & LVS_EX_GRIDLINES)
        PaintListGrid(dc, m, area, colors.grid);
    if (paintAnswer & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.rc = client;
        CustomDraw(hwnd, cd, CDDS_POSTPAINT);
    }
}

// On a focus change, repaints every selected row and the focused row. Their highlight and focus
// rectangle depend on s.focused.
void InvalidateSelection(HWND hwnd, ListViewState& s)
{
    for (int i = s.model.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = s.model.GetNextItem(i, LVNI_SELECTED)) {
        RECT r = s.model.ItemRect(i, LVIR_BOUNDS);
        InvalidateRect(hwnd, &r, TRUE);
    }
    int focus = s.model.GetNextItem(-1, LVNI_FOCUSED);
    if (focus >= 0) {
        RECT r = s.model.ItemRect(focus, LVIR_BOUNDS);
        InvalidateRect(hwnd, &r, TRUE);
    }
}

// A width change from the header, whether from dragging or echoed back by LVM_SETCOLUMNWIDTH, is
// copied into the model. An item click becomes LVN_COLUMNCLICK. Every other notice is passed to
// the list's parent.
LRESULT FromHeader(HWND hwnd, ListViewState& s, NMHDR* header)
{
    ListSink sink(hwnd);
    auto* nm = reinterpret_cast<NMHEADER*>(header);
    // pitem may be null, and only notices that carry HDI_WIDTH change a column.
    if (header->code == HDN_ITEMCHANGED && nm->pitem && (nm->pitem->mask & HDI_WIDTH)) {
        s.model.SetColumnWidth(nm->iItem, nm->pitem->cxy);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateScrollBars(hwnd, s);
    } else if (header->code == HDN_ITEMCLICK) {
        Notice n;
        n.code = LVN_COLUMNCLICK;
        n.subItem = nm->iItem;
        sink.Notify(n);
        // A column click is answered here and not passed on as a header notice.
        return 0;
    }
    // The list's parent hears its header too, as it always has.
    HWND parent = GetParent(hwnd);
    return parent ? SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

// Handles the list-view messages. Anything else goes to DefWindowProc.
LRESULT ListMessage(HWND hwnd, ListViewState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListViewModel& m = s.model;
    ListSink sink(hwnd);
    switch (message) {
    case LVM_GETITEMCOUNT:
        return m.Count();
    case LVM_INSERTITEM: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        // A null LVITEM gives -1, but RowsChanged still runs.
        int index = item ? m.InsertItem(*item, sink) : -1;
        RowsChanged(hwnd);
        return index;
    }
    case LVM_SETITEM:
        return lParam && m.SetItem(*reinterpret_cast<const LVITEM*>(lParam), sink);
    case LVM_GETITEM:
        return lParam && m.GetItem(*reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT:
        if (auto* item = reinterpret_cast<LVITEM*>(lParam)) {
            // Works on a copy so that changing mask and iItem never writes into the caller's
            // structure. wParam names the row, and iSubItem comes from the caller.
            LVITEM text = *item;
            text.mask = LVIF_TEXT;
            text.iItem = static_cast<int>(wParam);
            return m.SetItem(text, sink);
        }
        return FALSE;
    case LVM_GETITEMTEXT:
        if (auto* item = reinterpret_cast<LVITEM*>(lParam)) {
            const std::string& text = m.Text(static_cast<int>(wParam), item->iSubItem);
            return static_cast<LRESULT>(CopyToBuffer(text, item->pszText, item->cchTextMax));
        }
        return 0;
    case LVM_DELETEITEM: {
        // RowsChanged runs even when the delete fails.
        bool ok = m.DeleteItem(static_cast<int>(wParam), sink);
        RowsChanged(hwnd);
        return ok;
    }
    case LVM_DELETEALLITEMS:
        m.DeleteAll(sink);
        RowsChanged(hwnd);
        return TRUE;
    case LVM_SETITEMSTATE:
        if (auto* item = reinterpret_cast<const LVITEM*>(lParam))
            return m.SetItemState(static_cast<int>(static_cast<WPARAM>(wParam) == static_cast<WPARAM>(-1) ? -1 : wParam),
                                  item->state, item->stateMask, sink);
        return FALSE;
    case LVM_GETITEMSTATE:
        return m.GetItemState(static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETNEXTITEM:
        return m.GetNextItem(static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return m.SelectedCount();
    case LVM_INSERTCOLUMN: {
        auto* column = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!column)
            return -1;
        // The model's returned index is used for the header too, so header items stay in step with
        // model columns.
        int index = m.InsertColumn(static_cast<int>(wParam), *column);
        const ListViewModel::Column* c = m.ColumnAt(index);
        HDITEM item{};
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        item.cxy = c->width;
        // Only the justification bits of the column format reach the header.
        item.fmt = HDF_STRING | (c->format & LVCFMT_JUSTIFYMASK);
        item.pszText = const_cast<LPSTR>(c->text.c_str());
        SendMessage(s.header, HDM_INSERTITEM, index, reinterpret_cast<LPARAM>(&item));
        // The total width has changed, so the metrics and bars are set again.
        Layout(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return index;
    }
    case LVM_DELETECOLUMN: {
        bool ok = m.DeleteColumn(static_cast<int>(wParam));
        // The header item goes only when the model column went, which keeps the two index
        // sequences aligned.
        if (ok)
            SendMessage(s.header, HDM_DELETEITEM, wParam, 0);
        Layout(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok;
    }
    case LVM_SETCOLUMN: {
        auto* column = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!column || !m.SetColumn(static_cast<int>(wParam), *column))
            return FALSE;
        const ListViewModel::Column* c = m.ColumnAt(static_cast<int>(wParam));
        HDITEM item{};
        // The header's width changes only when the caller included LVCF_WIDTH.
        item.mask = HDI_FORMAT | HDI_TEXT | ((column->mask & LVCF_WIDTH) ? HDI_WIDTH : 0U);
        item.cxy = c->width;
        item.fmt = HDF_STRING | (c->format & LVCFMT_JUSTIFYMASK);
        item.pszText = const_cast<LPSTR>(c->text.c_str());
        SendMessage(s.header, HDM_SETITEM, wParam, reinterpret_cast<LPARAM>(&item));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMN:
        return lParam && m.GetColumn(static_cast<int>(wParam), *reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_GETSTRINGWIDTH:
        return lParam ? TextMeasure(hwnd)(reinterpret_cast<LPCSTR>(lParam)) : 0;
    case LVM_GETCOLUMNWIDTH: {
        const ListViewModel::Column* c = m.ColumnAt(static_cast<int>(wParam));
        return c ? c->width : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
        int column = static_cast<int>(wParam);
        if (!m.ColumnAt(column))
            return FALSE;
        // The low word is sign-extended so that LVSCW_AUTOSIZE (-1) and LVSCW_AUTOSIZE_USEHEADER
        // (-2) arrive as negative numbers.
        int width = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
            // The widest cell (and header text) plus the cell margins.
            TextMeasure measure(hwnd);
            // USEHEADER starts from the header text plus 12. AUTOSIZE starts from 0.
            width = width == LVSCW_AUTOSIZE_USEHEADER ? measure(m.ColumnAt(column)->text) + 12 : 0;
            // Rows repeat their texts (dates, paths, notes): each distinct one is measured once.
            // A text as the row above's (the runs of one test) is not even looked up.
            std::unordered_map<std::string_view, int> widths;
            // Points into the model's own strings, which stay put because the loop changes no
            // rows.
            const std::string* previous = nullptr;
            int previousWidth = 0;
            for (int i = 0; i < m.Count(); ++i) {
                const std::string& text = m.Text(i, column);
                if (!previous || text != *previous) {
                    // The map's keys are views of row strings. The map lives only inside this
                    // loop, so the views stay valid. For example, 1000 rows holding three distinct
                    // dates cost three measurements.
                    auto [known, added] = widths.try_emplace(text, 0);
                    if (added)
                        known->second = measure(known->first);
                    previous = &text;
                    previousWidth = known->second;
                }
                // In the first column the label stands after the row's indent and images.
                int before = 0;
                if (column == 0) {
                    RECT label = m.ItemRect(i, LVIR_LABEL), cell = m.CellRect(i, 0);
                    // The offset of the label inside the first cell, covering the indent plus the
                    // state and small icons.
                    before = label.left - cell.left;
                }
                // A 60-pixel text after a 20-pixel offset needs 20 + 60 + 8 = 88 pixels.
                width = std::max(width, before + previousWidth + 8);
            }
        }
        HDITEM item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        SendMessage(s.header, HDM_SETITEM, wParam, reinterpret_cast<LPARAM>(&item));  // tells us back
        m.SetColumnWidth(column, width);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateScrollBars(hwnd, s);
        return TRUE;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(s.header);
    case LVM_SETCOLUMNORDERARRAY: {
        auto* order = reinterpret_cast<const int*>(lParam);
        // wParam is the number of ints at lParam. The model decides whether the order is
        // acceptable.
        if (!order || !m.SetColumnOrder(std::vector<int>(order, order + wParam)))
            return FALSE;
        SendMessage(s.header, HDM_SETORDERARRAY, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY: {
        auto* out = reinterpret_cast<int*>(lParam);
        // The caller's buffer must hold at least ColumnCount ints.
        if (!out || static_cast<int>(wParam) < m.ColumnCount())
            return FALSE;
        std::copy(m.ColumnOrder().begin(), m.ColumnOrder().end(), out);
        return TRUE;
    }
    case LVM_GETITEMRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam); r && m.RowAt(static_cast<int>(wParam))) {
            *r = m.ItemRect(static_cast<int>(wParam), r->left);
            return TRUE;
        }
        return FALSE;
    case LVM_GETSUBITEMRECT:
        // Here top carries the sub-item index and left the LVIR_ code.
        if (auto* r = reinterpret_cast<RECT*>(lParam); r && m.RowAt(static_cast<int>(wParam)) && m.ColumnAt(r->top)) {
            *r = m.SubItemRect(static_cast<int>(wParam), r->top, r->left);
            return TRUE;
        }
        return FALSE;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        if (auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam)) {
            int sub = -1;
            info->iItem = m.HitTest(info->pt, info->flags, &sub);
            if (message == LVM_SUBITEMHITTEST) {
                info->iSubItem = sub;
                // A sub-item's whole cell is its label, with or without full-row selection.
                if (info->iItem >= 0 && sub > 0)
                    info->flags = LVHT_ONITEMLABEL;
            }
            // A plain hit test reports -1 when the point is in a row but on none of its parts. A
            // sub-item test keeps the row.
            if (!(info->flags & LVHT_ONITEM) && message == LVM_HITTEST)
                info->iItem = -1;
            return info->iItem;
        }
        return -1;
    case LVM_GETTOPINDEX:
        return m.TopIndex();
    case LVM_GETCOUNTPERPAGE:
        return m.CountPerPage();
    case LVM_ENSUREVISIBLE: {
        // lParam nonzero allows a partly visible row. Repaint and bar updates happen only when the
        // list scrolled, but the answer is TRUE either way.
        if (m.EnsureVisible(static_cast<int>(wParam), lParam != 0)) {
            RECT rows;
            GetClientRect(hwnd, &rows);
            rows.top = m.GetMetrics().headerHeight;
            InvalidateRect(hwnd, &rows, TRUE);
            UpdateScrollBars(hwnd, s);
        }
        return TRUE;
    }
    case LVM_SCROLL: {
        // dy is in pixels and becomes whole rows, truncated toward zero. For example, 40 pixels
        // with 16-pixel rows scrolls 2 rows. dx stays in pixels.
        int rows = static_cast<int>(lParam) / std::max(1, m.GetMetrics().rowHeight);
        ScrollTo(hwnd, s, m.TopIndex() + rows, m.ScrollX() + static_cast<int>(wParam));
        return TRUE;
    }
    case LVM_REDRAWITEMS: {
        RECT a = m.ItemRect(static_cast<int>(wParam), LVIR_BOUNDS), b = m.ItemRect(static_cast<int>(lParam), LVIR_BOUNDS);
        // Spans from the top of the wParam row to the bottom of the lParam row, across the full
        // client width.
        RECT r{0, a.top, m.GetMetrics().client.cx, b.bottom};
        InvalidateRect(hwnd, &r, TRUE);
        return TRUE;
    }
    case LVM_UPDATE: {
        RECT r = m.ItemRect(static_cast<int>(wParam), LVIR_BOUNDS);
        r.left = 0;
        r.right = m.GetMetrics().client.cx;
        InvalidateRect(hwnd, &r, TRUE);
        return TRUE;
    }
    case LVM_SETIMAGELIST: {
        int which = static_cast<int>(wParam);
        if (which < 0 || which > 2)
            return 0;
        // The previous handle is returned and is no longer held here.
        HIMAGELIST old = s.images[which];
        s.images[which] = reinterpret_cast<HIMAGELIST>(lParam);
        // Icon sizes affect the row height and cell layout, so the list lays out again.
        Layout(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return wParam <= 2 ? reinterpret_cast<LRESULT>(s.images[wParam]) : 0;
    case LVM_SETBKCOLOR:
        s.background = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETBKCOLOR:
        // The GET messages answer with the system color while no color is set.
        return Or(s.background, GetSysColor(COLOR_WINDOW));
    case LVM_SETTEXTCOLOR:
        s.text = static_cast<COLORREF>(lParam);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return Or(s.text, GetSysColor(COLOR_WINDOWTEXT));
    case LVM_SETTEXTBKCOLOR:
        s.textBackground = static_cast<COLORREF>(lParam);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return Or(s.textBackground, GetSysColor(COLOR_WINDOW));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = m.ExStyle();
        // wParam 0 means every bit takes its value from lParam.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        m.SetStyles(m.Style(), (old & ~mask) | (static_cast<DWORD>(lParam) & mask));
        // Only when check boxes are newly turned on and no state image list is set.
        if ((m.ExStyle() & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES) && !s.images[LVSIL_STATE]) {
            // Check boxes bring their own state images: 1 unchecked, 2 checked.
            HIMAGELIST boxes = ImageList_Create(13, 13, ILC_COLOR24, 2, 0);
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP strip = CreateCompatibleBitmap(dc, 26, 13);
            HGDIOBJ oldBitmap = SelectObject(dc, strip);
            RECT box{0, 0, 13, 13};
            DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT);
            OffsetRect(&box, 13, 0);
            DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT);
            SelectObject(dc, oldBitmap);
            DeleteDC(dc);
            ImageList_Add(boxes, strip, nullptr);
            DeleteObject(strip);
            s.images[LVSIL_STATE] = boxes;
            // Rows with no state image get image 1, unchecked, so every row shows a box.
            for (int i = 0; i < m.Count(); ++i)
                if (!(m.GetItemState(i, LVIS_STATEIMAGEMASK)))
                    m.SetItemState(i, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, sink);
        }
        Layout(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        // Returns the extended style as it was before this change.
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return m.ExStyle();
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

UINT KeyFlags(WPARAM wParam) { return static_cast<UINT>(wParam); }

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // State is created before anything else runs. Window styles come from CREATESTRUCT, and the
    // extended list styles start at 0.
    if (message == WM_NCCREATE) {
        auto state = std::make_shared<ListViewState>();
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        state->model.SetStyles(static_cast<DWORD>(cs->style), 0);
        SetState(hwnd, state);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Messages that arrive without attached state go straight to DefWindowProc.
    ListViewState* s = State(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // WM_SETFONT is kept out of the common handling here so that its case below can run it first,
    // then pass the font to the header, then lay out.
    if (message != WM_SETFONT && HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    ListViewModel& m = s->model;
    ListSink sink(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE:
        // Created hidden. Layout shows it unless LVS_NOCOLUMNHEADER is set.
        s->header = CreateWindowEx(0, WC_HEADER, nullptr, WS_CHILD | HDS_HORZ | HDS_BUTTONS, 0, 0, 0, 0, hwnd,
                                   nullptr, nullptr, nullptr);
        Layout(hwnd);
        return 0;
    case WM_SETFONT:
        HandleCommonMessage(hwnd, message, wParam, lParam, result);
        SendMessage(s->header, WM_SETFONT, wParam, lParam);
        Layout(hwnd);
        return 0;
    case WM_SIZE:
        Layout(hwnd);
        return 0;
    case WM_SETREDRAW:
        DefWindowProc(hwnd, message, wParam, lParam);
        // When drawing comes back, any bar update deferred during a bulk fill is applied through
        // Layout.
        s->redrawOff = !wParam;
        if (!s->redrawOff && s->barsStale)
            Layout(hwnd);
        return 0;
    case WM_PAINT:
        // The style is read again at paint, click and key time, because it can change with
        // SetWindowLong without the model hearing of it.
        m.SetStyles(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)), m.ExStyle());
        PaintControl(hwnd, [&](HDC dc, const RECT& update) {
            ControlColors(hwnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
            Paint(hwnd, *s, dc, update);
        });
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        s->focused = message == WM_SETFOCUS;
        InvalidateSelection(hwnd, *s);
        NMHDR header{};
        SendNotify(hwnd, header, s->focused ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
        m.SetStyles(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)), m.ExStyle());
        SetFocus(hwnd);
        // SetFocus sends WM_SETFOCUS first, so s->focused is already true when ButtonDown runs.
        m.ButtonDown(pt, KeyFlags(wParam), s->focused, sink);
        return 0;
    case WM_MOUSEMOVE:
        m.MouseMove(pt, sink);
        return 0;
    case WM_LBUTTONUP:
        m.ButtonUp(pt, sink);
        return 0;
    case WM_LBUTTONDBLCLK:
        m.DoubleClick(pt, sink);
        return 0;
    case WM_RBUTTONDOWN:
        SetFocus(hwnd);
        m.RightClick(pt, sink);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window taking the capture. Losing it to another window ends any drag or
        // tracking in the model.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            m.CancelMode(sink);
        return 0;
    case WM_KEYDOWN:
        m.SetStyles(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)), m.ExStyle());
        // A negative GetKeyState means the key is down.
        m.KeyDown(static_cast<UINT>(wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, sink);
        // Keyboard moves can scroll, so the bars are brought up to date.
        UpdateScrollBars(hwnd, *s);
        return 0;
    case WM_GETDLGCODE:
        // Asks dialogs to pass arrow keys and characters to the list instead of using them for
        // navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL: {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, SB_VERT, &info);
        int page = std::max(1, m.CountPerPage());
        // HIWORD carries only 16 bits. While dragging past row 65535, for example in a list of
        // 100000 rows, the 32-bit nTrackPos is used instead.
        int track = (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) ? HIWORD(wParam) : 0;
        if (LOWORD(wParam) == SB_THUMBTRACK && info.nTrackPos > 0xFFFF)
            track = info.nTrackPos;
        // Lines are one row and pages are CountPerPage rows. The target is limited by MaxTop.
        ScrollTo(hwnd, *s, ScrollTarget(LOWORD(wParam), m.TopIndex(), 1, page, track, m.MaxTop()), m.ScrollX());
        return 0;
    }
    case WM_HSCROLL: {
        // Horizontal scrolling works in pixels: 8 per line and the client width per page.
        int page = std::max<LONG>(1, m.GetMetrics().client.cx);
        int track = HIWORD(wParam);
        ScrollTo(hwnd, *s, m.TopIndex(), ScrollTarget(LOWORD(wParam), m.ScrollX(), 8, page, track, m.TotalWidth()));
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // One notch is WHEEL_DELTA and scrolls 3 rows. Turning the wheel toward the user gives a
        // negative delta and scrolls down. Partial deltas below one notch scroll nothing.
        int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
        ScrollTo(hwnd, *s, m.TopIndex() - 3 * notches, m.ScrollX());
        return 0;
    }
    case WM_NOTIFY:
        // Only notices from the list's own header are handled. Others are answered with 0.
        if (auto* header = reinterpret_cast<NMHDR*>(lParam); header && header->hwndFrom == s->header)
            return FromHeader(hwnd, *s, header);
        return 0;
    case WM_NCDESTROY:
        // Image lists are the list's unless they are shared.
        if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & LVS_SHAREIMAGELISTS))
            for (HIMAGELIST& list : s->images)
                ImageList_Destroy(list);
        // This includes the check-box state list built for LVS_EX_CHECKBOXES, which is held in the
        // same array.
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return ListMessage(hwnd, *s, message, wParam, lParam);
    }
}

}  // namespace

// Gives WC_LISTVIEW windows this procedure.
void RegisterListViewClass() { RegisterBuiltInClass(WC_LISTVIEW, &ListViewProc); }

}  // namespace platform::ui
