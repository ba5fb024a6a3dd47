// How the grid draws its rows: tree image, lines and sign box in the first column, the check
// box, texts cut to fit, cell colours and images, the focus cell and the combo button.

#include <algorithm>
#include <vector>

#include "controls/CXSuperGridCtrl.h"
#include "platform/gdi/CBitmap.h"

namespace {

COLORREF SystemColor(int index) { return GetSysColor(index); }

}  // namespace

// Only list-view measure requests are answered. The row height is the font's line height plus its
// external leading plus four pixels, so a font with tmHeight 16 and no leading gives rows 20
// pixels high.
void CXSuperGridCtrl::OnMeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (mis->CtlType != ODT_LISTVIEW)
        return;
    // The control's own font is selected into a borrowed DC only to read its metrics, and the old
    // font goes back before the DC is released.
    CDC* dc = GetDC();
    CFont* old = dc->SelectObject(GetFont());
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    ReleaseDC(dc);
    mis->itemHeight = static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading + 4);
}

CString CXSuperGridCtrl::FitTextToWidth(CDC* dc, const CString& text, int width, int offset)
{
    int length = text.GetLength();
    // An empty text, or one whose full width plus offset stays within width, comes back unchanged;
    // otherwise the dots are measured once and room is kept for them.
    if (length == 0 || dc->GetTextExtent(text.GetString(), length).cx + offset <= width)
        return text;
    int dots = dc->GetTextExtent("...", 3).cx;
    // Where each character starts (UTF-8), so a cut never splits one.
    std::vector<int> starts;
    // UTF-8 continuation bytes have the pattern 10xxxxxx, so only lead bytes and ASCII become
    // starts; starts[n] is then the byte length of the first n characters.
    for (int i = 0; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    int characters = static_cast<int>(starts.size());
    // fits(n) asks whether the first n characters, the dots and the offset together stay strictly
    // narrower than width; n equal to the character count means the whole text.
    auto fits = [&](int count) {
        int bytes = count < characters ? starts[count] : length;
        return dots + offset + dc->GetTextExtent(text.GetString(), bytes).cx < width;
    };
    // The longest shorter text that fits with the dots, at least one character. Extents grow
    // with the text (advances only), so halving finds what cutting one at a time would.
    int keep = 1;
    // The search runs from 1 to characters-1, since the whole text is already known not to fit.
    // Example: "Hello" with 10-pixel letters, 12-pixel dots, offset 2 and width 50: 2 fits (34), 3
    // fits (44), 4 does not (54), so keep is 3 and the result is "Hel...".
    int low = 1, high = characters - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        if (fits(middle)) {
            keep = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // When nothing fits, keep stays 1 and the first character still shows with the dots; a
    // one-character text skips the loop and comes back as itself followed by the dots.
    keep = std::min(keep, characters);
    int bytes = keep < characters ? starts[keep] : length;
    return text.Left(bytes) + "...";
}

void CXSuperGridCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // Only full repaints are handled here; a paint for a focus or selection change alone draws
    // nothing.
    if (dis->CtlType != ODT_LISTVIEW || !(dis->itemAction & ODA_DRAWENTIRE))
        return;
    // The small image list is fetched on the first paint and kept. While the list has none, no row
    // is drawn at all.
    if (!m_smallImages) {
        CImageList* small = GetImageList(LVSIL_SMALL);
        m_smallImages = small ? small->GetSafeHandle() : nullptr;
        if (!m_smallImages)
            return;
    }
    CDC* dc = CDC::FromHandle(dis->hDC);
    int row = static_cast<int>(dis->itemID);
    // The buffer holds 260 characters plus the terminator. The first column's text drawn below
    // comes from the record, not from this buffer.
    char buffer[261] = {};
    LVITEM lvItem{};
    lvItem.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_INDENT;
    lvItem.iItem = row;
    lvItem.stateMask = 0xFFFF;
    lvItem.pszText = buffer;
    lvItem.cchTextMax = 260;
    if (!GetItem(&lvItem))
        return;
    // Each row's item data is its CTreeItem*. A row with none, or whose node has no record, is
    // left unpainted.
    auto* item = reinterpret_cast<CTreeItem*>(lvItem.lParam);
    if (!item || !item->m_info)
        return;
    CItemInfo* info = item->m_info;
    BOOL selected = (lvItem.state & LVIS_SELECTED) != 0;
    BOOL dropTarget = (lvItem.state & LVIS_DROPHILITED) != 0;
    COLORREF background = SystemColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF textColor = SystemColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);

    // The icon hook can change a row's image while it is drawn: a value other than -1 that differs
    // from the stored image is written back, so the list's own image index agrees with what is
    // drawn.
    int icon = GetItemIcon(item);
    if (icon != -1 && icon != lvItem.iImage) {
        LVITEM image{};
        image.mask = LVIF_IMAGE;
        image.iItem = row;
        image.iImage = icon;
        SetItem(&image);
        lvItem.iImage = icon;
    }

    CRect rcItem(dis->rcItem);
    CRect bounds, label;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    GetItemRect(row, &label, LVIR_LABEL);
    int indent = lvItem.iIndent;
    int columnWidth = GetColumnWidth(0);
    // iconY centres the image in the row: with top 0, bottom 20 and 16-pixel images it gives
    // (20-16) - (20-16-0)/2 = 2.
    int iconY = (rcItem.bottom - m_cyImage) - ((rcItem.bottom - m_cyImage - rcItem.top) / 2);

    // The tree image, cut where the level no longer fits the first column.
    int levelRight = bounds.left + (indent + 1) * m_cxImage;
    // Each level indents by one image width, and the image is cut where it passes the first
    // column. Example: 16-pixel images, indent 3, bounds.left 0 and a 50-pixel column give a right
    // edge of 64 and a width of 16-(64-50) = 2; a negative width skips both the image and the
    // lines.
    int imageWidth = m_cxImage;
    if (levelRight > columnWidth - 2)
        imageWidth = m_cxImage - (levelRight - columnWidth);
    if (imageWidth >= 0) {
        // Rows under the drag are drawn half blended.
        UINT style = ILD_TRANSPARENT | (dropTarget ? ILD_BLEND50 : 0U);
        ImageList_DrawEx(m_smallImages, lvItem.iImage, dc->GetSafeHdc(), indent * m_cxImage + bounds.left, iconY,
                         imageWidth, m_cyImage, CLR_DEFAULT, CLR_DEFAULT, style);
        DrawTreeLines(dc, item, row, bounds);
    }

    // The first cell starts two pixels past the tree image, but never right of the column's edge.
    // From there, the whole rest of the row is first filled with the plain or the selection
    // background.
    CRect firstCell(std::min(rcItem.left + (indent + 1) * m_cxImage + 2, static_cast<LONG>(columnWidth)), rcItem.top,
                    rcItem.right, rcItem.bottom);
    dc->FillSolidRect(&firstCell, background);
    // The item colour and the focus colour cover only the label part of the first cell; an item
    // colour of -1 means none.
    firstCell.right = label.right;
    if (info->GetItemColor() != static_cast<COLORREF>(-1))
        dc->FillSolidRect(&firstCell, info->GetItemColor());
    if (selected && m_currentColumn == 0) {
        dc->FillSolidRect(&firstCell, GetFocusCellColor());
        dc->DrawFocusRect(&firstCell);
    }

    // The check box, when it fits the first column.
    CImageList* states = GetImageList(LVSIL_STATE);
    // The state image index sits in bits 12 to 15 of the state. 0 means no check box, otherwise
    // image index-1 is drawn, and only while (indent+1) image widths plus the state image width
    // stay left of the first column's edge.
    UINT stateIndex = (lvItem.state & LVIS_STATEIMAGEMASK) >> 12;
    if (stateIndex && states) {
        int stateWidth = 0, stateHeight = 0;
        ImageList_GetIconSize(states->GetSafeHandle(), &stateWidth, &stateHeight);
        if ((indent + 1) * m_cxImage + stateWidth + bounds.left < columnWidth)
            ImageList_Draw(states->GetSafeHandle(), static_cast<int>(stateIndex) - 1, dc->GetSafeHdc(),
                           indent * m_cxImage + stateWidth + bounds.left, iconY, ILD_TRANSPARENT);
    }

    const UINT textFlags = DT_NOPREFIX | DT_EXTERNALLEADING | DT_SINGLELINE | DT_VCENTER;
    // Texts go over what their cell was filled with (background, item, cell or focus colour).
    COLORREF oldTextColor = dc->SetTextColor(textColor);
    int oldBkMode = dc->SetBkMode(TRANSPARENT);
    // The label text is cut to the label rectangle, keeping two pixels of margin on each side.
    CString text = FitTextToWidth(dc, info->GetItemText(), label.Width(), 2);
    CRect textRect(label.left + 2, label.top, label.right - 2, label.bottom);
    dc->DrawText(text, &textRect, textFlags);

    CRect clip;
    dc->GetClipBox(&clip);
    // Subitem cells are laid out from the label's right edge, one per column index from 1 up, each
    // as wide as its column. Column n shows the record's subitem n-1, and the loop ends at the
    // first column GetColumn cannot read.
    int cellLeft = label.right;
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    for (int col = 1; GetColumn(col, &column); ++col) {
        CRect cell(cellLeft, rcItem.top, cellLeft + column.cx, rcItem.bottom);
        cellLeft = cell.right;
        CRect shown;
        // Empty cells and cells outside the clip box are skipped, so a partial repaint only draws
        // the cells it touches.
        if (!cell.IsRectEmpty() && shown.IntersectRect(&cell, &clip)) {
            COLORREF cellColor = info->GetCellColor(col - 1);
            if (cellColor != static_cast<COLORREF>(-1))
                dc->FillSolidRect(&cell, cellColor);
            int textOffset = 0;
            int cellImage = info->GetCellImage(col - 1);
            // A cell image takes one image width at the cell's left, and its text is pushed two
            // pixels further right.
            if (cellImage != -1) {
                CRect subItem;
                GetSubItemRect(row, col, LVIR_BOUNDS, subItem);
                UINT style = ILD_TRANSPARENT | (dropTarget ? ILD_BLEND50 : 0U);
                ImageList_DrawEx(m_cellImages.GetSafeHandle(), cellImage, dc->GetSafeHdc(), subItem.left, iconY,
                                 m_cxImage, m_cyImage, CLR_DEFAULT, CLR_DEFAULT, style);
                textOffset = m_cxImage + 2;
            }
            CString subText = info->GetSubItem(col - 1);
            // Subitem texts keep six pixels of margin on each side.
            CString fitted = FitTextToWidth(dc, subText, cell.Width() - textOffset, 6);
            UINT align = DT_LEFT;
            // A shortened text starts at the left so its beginning shows.
            if (fitted == subText) {
                if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
                    align = DT_RIGHT;
                else if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
                    align = DT_CENTER;
            }
            // The focus colour is laid over the cell before its text is drawn. During a drag, the
            // selected row shows no focus cell.
            if (selected && !m_dragging)
                DrawFocusCell(dc, row, col, textOffset);
            CRect subTextRect(cell.left + textOffset + 6, cell.top, cell.right - 6, cell.bottom);
            dc->DrawText(fitted, &subTextRect, textFlags | align);
        }
        // On the selected row, every combobox column gets its button, even when its cell was
        // outside the clip box.
        if (selected)
            DrawComboButton(dc, item, row, col, 0);
    }
    dc->SetBkMode(oldBkMode);
    dc->SetTextColor(oldTextColor);
}

void CXSuperGridCtrl::DrawTreeLines(CDC* dc, CTreeItem* item, int row, const CRect& bounds)
{
    CPen* oldPen = dc->SelectObject(&m_linePen);
    int half = m_cxImage / 2;
    // lineY is the image's top plus half an image width, the middle of a square image.
    int lineY = bounds.top + (bounds.bottom - m_cyImage - bounds.top) / 2 + half;
    int columnWidth = GetColumnWidth(0);
    // Horizontal stubs reach half an image width to the right, but stop at the first column's
    // edge.
    auto horizontal = [&](int x) {
        dc->MoveTo(x, lineY);
        dc->LineTo(std::min(x + half, columnWidth), lineY);
    };
    auto vertical = [&](int x, int bottom) {
        dc->MoveTo(x, bounds.top);
        dc->LineTo(x, bottom);
    };
    // Per level, from the item's own up: the nearest sibling that shows decides the line.
    for (CTreeItem* parent = item->m_parent; parent; parent = parent->m_parent) {
        // The children are walked from the last one back. At the item's own level, later siblings
        // are met before the item itself. At an ancestor's level, the first child of that ancestor
        // found below this row carries the line on through it.
        for (POSITION pos = parent->m_children.GetTailPosition(); pos;) {
            auto* sibling = static_cast<CTreeItem*>(parent->m_children.GetPrev(pos));
            int r = sibling->m_row, i = sibling->m_indent;
            int x = m_cxImage * i - half + bounds.left;
            // A shallower sibling above the row means nothing at that level follows this row, so
            // that level draws no line here.
            if (r < row && i < item->m_indent)
                break;
            if (r == row && i == item->m_indent) {  // the item itself: the last child, a corner
                vertical(x, lineY);
                horizontal(x);
                break;
            }
            if (r > row && i == item->m_indent) {  // a later sibling: a tee
                horizontal(x);
                vertical(x, bounds.bottom);
                break;
            }
            if (r > row && i < item->m_indent) {  // an ancestor's later sibling: its level goes on
                vertical(x, bounds.bottom);
                break;
            }
        }
    }
    // A node with children gets a sign box: a plus when collapsed, a minus when expanded.
    if (ItemHasChildren(item)) {
        TreeSignBox box;
        box.SetUp(m_cxImage, m_cyImage, dc, item->m_indent, bounds);
        box.Draw(m_boxPen, m_boxBrush);
        dc->SelectObject(&m_signPen);
        if (item->m_collapsed) {
            box.DrawPlus();
        } else {
            box.DrawMinus();
            // Down to the first child.
            dc->SelectObject(&m_linePen);
            // When expanded, a line runs from below the box, one level further right where the
            // children's lines are, down to the row's bottom.
            int x = box.GetCenterX() + m_cxImage;
            dc->MoveTo(x, bounds.top + (bounds.bottom - bounds.top - m_cyImage) / 2 + m_cyImage);
            dc->LineTo(x, bounds.bottom);
        }
    }
    dc->SelectObject(oldPen);
}

void CXSuperGridCtrl::DrawFocusCell(CDC* dc, int row, int column, int offset)
{
    // m_currentColumn is compared with the column index passed in. The offset leaves a cell image
    // uncovered.
    if (column != m_currentColumn)
        return;
    CRect cell;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    cell.left += offset;
    dc->FillSolidRect(&cell, GetFocusCellColor());
    dc->DrawFocusRect(&cell);
}

void CXSuperGridCtrl::DrawComboButton(CDC* dc, CTreeItem* item, int row, int column, int)
{
    CItemInfo::CONTROLTYPE type;
    // Column n maps to the record's control type n-1. When the record has no type for it, or a
    // type other than combobox, nothing is drawn.
    if (!item->m_info->GetControlType(column - 1, type) || type != CItemInfo::combobox)
        return;
    CRect cell;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    // The button is as wide as a vertical scroll bar and sits at the cell's right edge.
    cell.left = cell.right - GetSystemMetrics(SM_CYVSCROLL);
    dc->DrawFrameControl(&cell, DFC_SCROLL, DFCS_SCROLLDOWN);
}

CImageList* CXSuperGridCtrl::CreateTreeDragImage(int row)
{
    auto* image = new CImageList;
    LVITEM lvItem{};
    lvItem.mask = LVIF_IMAGE;
    lvItem.iItem = row;
    GetItem(&lvItem);
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    bounds.OffsetRect(-bounds.left, -bounds.top);
    int width = GetColumnWidth(0);
    // The image is one row high and as wide as the first column. If the image list cannot be
    // created, nullptr comes back and nothing is drawn.
    if (!image->Create(width, bounds.Height(), ILC_COLOR24 | ILC_MASK, 1, 1)) {
        delete image;
        return nullptr;
    }
    CDC* dc = GetDC();
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, width, bounds.Height());
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CFont* oldFont = memory.SelectObject(GetFont());
    // The bitmap is filled with the window colour, then gets the row's small image at the origin
    // and its first-column text one image width plus four pixels to the right.
    memory.FillSolidRect(&bounds, GetSysColor(COLOR_WINDOW));
    if (CImageList* small = GetImageList(LVSIL_SMALL))
        ImageList_Draw(small->GetSafeHandle(), lvItem.iImage, memory.GetSafeHdc(), 0, 0, ILD_TRANSPARENT);
    memory.TextOut(m_cxImage + 4, 0, GetItemText(row, 0));
    memory.SelectObject(oldFont);
    // The bitmap is selected out of the memory DC before it is added. White is the mask colour, so
    // white pixels do not show in the drag image.
    memory.SelectObject(oldBitmap);
    image->Add(&bitmap, RGB(0xFF, 0xFF, 0xFF));
    ReleaseDC(dc);
    return image;
}
