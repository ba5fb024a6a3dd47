// CXListCtrl: the custom-draw dispatch, the six cell painters and the empty list.

#include <algorithm>

#include "controls/CColori.h"
#include "controls/CXListCtrl.h"
#include "platform/ui/Input.h"

namespace {
// The fill for check state 2.
constexpr COLORREF kIndeterminateFill = RGB(200, 200, 200);
constexpr BYTE kShiftJisCharSet = 128;

// The seven strokes of the tick, each 3 pixels long, from its right end leftwards.
constexpr int kTickDrop[7] = {0, 1, 2, 3, 4, 3, 2};

// The button-style check box's pressed look when it has no colour of its own: the background made
// lighter with its hue kept.
COLORREF Lightened(COLORREF color)
{
    // Example: a lightness of 100 becomes 170. A lightness of 170 or more jumps straight to
    // CColori::HLS_MAX.
    CColori colours;
    WORD hue = 0, lightness = 0, saturation = 0;
    colours.RgbToHls(color, &hue, &lightness, &saturation);
    lightness = lightness >= 170 ? CColori::HLS_MAX : static_cast<WORD>(lightness + 70);
    return colours.HlsToRgb(hue, lightness, saturation);
}
}  // namespace

// The list view calls this for the whole paint, then for each row and each sub-item. This handler
// paints every cell itself and returns CDRF_SKIPDEFAULT, so the list view draws none of the cell
// contents.
void CXListCtrl::OnCustomDraw(NMHDR* notify, LRESULT* result)
{
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(notify);
    *result = CDRF_DODEFAULT;
    DWORD stage = cd->nmcd.dwDrawStage;
    int row = static_cast<int>(cd->nmcd.dwItemSpec);
    if (stage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
    } else if (stage == CDDS_ITEMPREPAINT) {
        XLISTCTRL_ROW* records = RowRecords(row);
        // Ordinary rows ask for per-cell notifications. Whole-row rows are painted here in one go,
        // with column 0's record across the full row bounds.
        if (!records || records->empty() || (*records)[0].nWholeRow != 1) {
            *result = CDRF_NOTIFYSUBITEMDRAW;
            return;
        }
        const XLISTCTRL_CELL& first = (*records)[0];
        CRect rect;
        CListCtrl::GetItemRect(row, &rect, LVIR_BOUNDS);
        DrawCell(row, 0, CDC::FromHandle(cd->nmcd.hdc), first.bEnabled ? first.crText : m_crGrayText,
                 first.crBackground, first.crBar, rect, records->data());
        *result = CDRF_SKIPDEFAULT;
    } else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        // A cell without a record still gets the cached system colours, and it goes to DrawCell
        // with null records.
        int column = cd->iSubItem;
        COLORREF text = m_crWindowText, background = m_crWindow, bar = m_cr3DFace;
        XLISTCTRL_ROW* records = RowRecords(row);
        XLISTCTRL_CELL* cell = Cell(row, column);
        if (cell) {
            // A non-null cell implies records is non-null, and the row's enabled flag lives in its
            // first record.
            text = (*records)[0].bEnabled ? cell->crText : m_crGrayText;
            background = cell->crBackground;
            bar = cell->crBar;
        }
        // Stored in the notification even though default drawing is skipped.
        cd->clrText = text;
        cd->clrTextBk = background;
        CRect rect;
        GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        DrawCell(row, column, CDC::FromHandle(cd->nmcd.hdc), text, background, bar, rect,
                 cell ? records->data() : nullptr);
        *result = CDRF_SKIPDEFAULT;
    }
}

// Decides the cell kind in a fixed order: progress, value bar, button, check box, then image and
// text. A cell with several flags shows only the first in that order.
void CXListCtrl::DrawCell(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor,
                          COLORREF barColor, CRect& rect, XLISTCTRL_CELL* records)
{
    const XLISTCTRL_CELL* cell = records ? &records[column] : nullptr;
    if (cell && cell->bProgress) {
        DrawProgress(row, column, dc, textColor, backgroundColor, barColor, rect, records);
    } else if (cell && cell->bFloatBar) {
        DrawFloatBar(row, column, dc, textColor, backgroundColor, rect, records);
    } else if (cell && cell->bButton) {
        DrawButton(row, column, dc, textColor, backgroundColor, rect, records);
    } else if (cell && cell->nCheckedState != -1) {
        DrawCheckbox(row, column, dc, textColor, backgroundColor, rect, records);
    } else {
        // DrawImage returns the width it used, so the text starts right of the image. It takes the
        // rect by value, so only this line moves the left edge.
        rect.left += DrawImage(row, column, dc, textColor, backgroundColor, rect, records);
        DrawText(row, column, dc, textColor, backgroundColor, rect, records);
    }
}

// Changes the colours only for a selected row, and then only in column 0 unless full-row select is
// on. A focused list uses the highlight pair. An unfocused one with LVS_SHOWSELALWAYS uses window
// text on button face. Otherwise the colours stay as passed, and DrawCheckbox relies on that
// unchanged pair.
void CXListCtrl::GetDrawColors(int row, int column, COLORREF& textColor, COLORREF& backgroundColor)
{
    if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
        return;
    if (column != 0 && !(GetExtendedStyle() & LVS_EX_FULLROWSELECT))
        return;
    if (::GetFocus() == m_hWnd) {
        textColor = m_crHighLightText;
        backgroundColor = m_crHighLight;
    } else if (GetStyle() & LVS_SHOWSELALWAYS) {
        textColor = m_crWindowText;
        backgroundColor = m_crBtnFace;
    }
}

int CXListCtrl::DrawImage(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect rect,
                          XLISTCTRL_CELL* records)
{
    GetDrawColors(row, column, textColor, backgroundColor);
    // The background is filled even when no image follows, so DrawText's later fill covers the
    // same area.
    dc->FillSolidRect(&rect, backgroundColor);
    int left = rect.left + m_HeaderCtrl.GetSpacing();
    CImageList* images = GetImageList(LVSIL_SMALL);
    if (!images || !images->GetSafeHandle() || !records || records[column].nImage == -1)
        return 0;
    int image = records[column].nImage;
    IMAGEINFO info{};
    if (!images->GetImageInfo(image, &info))
        return 0;
    int width = info.rcImage.right - info.rcImage.left;
    int height = info.rcImage.bottom - info.rcImage.top;
    CPoint at(left, (rect.top + rect.bottom) / 2 - height / 2);
    // The image is centred vertically and clipped to the cell. A 16-pixel-wide image with 10
    // pixels left is drawn 10 wide.
    CSize shown(std::max(0, std::min(width, static_cast<int>(rect.right) - at.x)), std::min(height, rect.Height()));
    COLORREF oldBackground = images->SetBkColor(backgroundColor);
    if (shown.cx > 0 && shown.cy > 0)
        images->DrawEx(dc, image, at, shown, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
    images->SetBkColor(oldBackground);
    // Returns the full image width even when it was clipped.
    return m_HeaderCtrl.GetSpacing() + width;
}

void CXListCtrl::DrawText(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect& rect,
                          XLISTCTRL_CELL* records)
{
    GetDrawColors(row, column, textColor, backgroundColor);
    dc->FillSolidRect(&rect, backgroundColor);
    const XLISTCTRL_CELL* cell = records ? &records[column] : nullptr;
    // A modified cell gets a grey line along its bottom and right edges.
    if (cell && cell->bModified) {
        CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
        CPen* oldPen = dc->SelectObject(&pen);
        dc->MoveTo(rect.left, rect.bottom - 1);
        dc->LineTo(rect.right - 1, rect.bottom - 1);
        dc->LineTo(rect.right - 1, rect.top - 1);
        dc->SelectObject(oldPen);
    }
    CString text = CListCtrl::GetItemText(row, column);
    // An empty text leaves only the filled background, plus the modified mark.
    if (text.IsEmpty())
        return;
    DrawCellText(column, dc, textColor, backgroundColor, rect, cell, text);
}

void CXListCtrl::DrawCellText(int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, const CRect& rect,
                              const XLISTCTRL_CELL* cell, const CString& text)
{
    UINT format = DT_LEFT;
    HDITEM item{};
    item.mask = HDI_FORMAT;
    // The text follows the header column's alignment and defaults to left when the header can't be
    // read.
    if (CHeaderCtrl* header = GetHeaderCtrl(); header && header->GetItem(column, &item)) {
        int justify = item.fmt & HDF_JUSTIFYMASK;
        format = justify == HDF_CENTER ? DT_CENTER : justify == HDF_RIGHT ? DT_RIGHT : DT_LEFT;
    }
    CFont bold;
    CFont* oldFont = nullptr;
    // The bold font copies the current font with only its weight raised.
    if (cell && cell->bBold) {
        LOGFONT lf{};
        if (CFont* current = dc->GetCurrentFont())
            current->GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&lf);
        oldFont = dc->SelectObject(&bold);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    dc->SetBkColor(backgroundColor);
    CRect area = rect;
    dc->DrawText(text, &area, format | DT_VCENTER | DT_SINGLELINE);
    // The old font is restored before `bold` goes out of scope, so the device context never keeps
    // a destroyed font.
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CXListCtrl::DrawButton(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect& rect,
                            XLISTCTRL_CELL* records)
{
    const XLISTCTRL_CELL& cell = records[column];
    dc->FillSolidRect(&rect, backgroundColor);
    CRect edge = rect;
    dc->DrawEdge(&edge, cell.bRaised ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT);
    // The text is centred over the whole cell, edge included.
    DrawCellText(column, dc, textColor, backgroundColor, rect, &cell, CListCtrl::GetItemText(row, column));
}

void CXListCtrl::DrawCheckbox(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect& rect,
                              XLISTCTRL_CELL* records)
{
    const XLISTCTRL_CELL& cell = records[column];
    CString text = CListCtrl::GetItemText(row, column);
    if (cell.bButtonCheck) {
        GetDrawColors(row, column, textColor, backgroundColor);
        COLORREF fill = backgroundColor;
        CRect edge = rect;
        if (cell.nCheckedState == 1) {
            // The pressed fill is crBackground2 when it differs from crBackground, and a lightened
            // background otherwise. The text switches to crText2 only when that differs from
            // crText.
            fill = cell.crBackground2 == cell.crBackground ? Lightened(backgroundColor) : cell.crBackground2;
            if (cell.crText2 != cell.crText)
                textColor = cell.crText2;
            dc->FillSolidRect(&rect, fill);
            dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
        } else {
            dc->FillSolidRect(&rect, fill);
            dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        }
        DrawCellText(column, dc, textColor, fill, rect, &cell, text);
        return;
    }
    // The row's own fill, unless the row shows selected: its text colour is then the selection's.
    COLORREF ownText = textColor, ownBackground = backgroundColor;
    GetDrawColors(row, column, textColor, backgroundColor);
    bool selected = textColor != ownText || backgroundColor != ownBackground;
    dc->FillSolidRect(&rect, selected ? backgroundColor : records[0].crBackground);
    int size = rect.Height() - 1;
    // A 20-high, 100-wide cell at x 0 with no text gives size 19 and left 0 + 50 - 9 - 1 = 40.
    // With text, the box sits 9 pixels in.
    int left = text.IsEmpty() ? rect.left + rect.Width() / 2 - size / 2 - 1 : rect.left + 9;
    CRect box(left, rect.top, left + size, rect.top + size);
    dc->FillSolidRect(&box, m_crWindow);
    box.left += 1;
    CRect edge = box;
    dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    if (cell.nCheckedState == 1) {
        // The tick's right end is 9 pixels into the box and is drawn only if that fits. A 19-pixel
        // box narrowed to 18 puts x0 at 50, inside the right edge at 59.
        int x0 = box.left + 9;
        if (x0 < box.right) {
            CPen pen(PS_SOLID, 1, records[0].bEnabled ? RGB(0, 0, 0) : m_crGrayText);
            CPen* oldPen = dc->SelectObject(&pen);
            int y0 = box.top + 3;
            // Stroke i runs down 3 pixels from y0 + kTickDrop[i] at x0 - i. The lowest stroke, i =
            // 4, spans y0 + 4 to y0 + 7.
            for (int i = 0; i < 7; ++i) {
                dc->MoveTo(x0 - i, y0 + kTickDrop[i]);
                dc->LineTo(x0 - i, y0 + kTickDrop[i] + 3);
            }
            dc->SelectObject(oldPen);
        }
    } else if (cell.nCheckedState == 2) {
        // State 2 replaces the box's inside with grey and redraws its edge. States other than 1
        // and 2 leave the box empty.
        dc->FillSolidRect(&box, kIndeterminateFill);
        edge = box;
        dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    }
    if (!text.IsEmpty()) {
        // The label starts 4 pixels right of the box.
        CRect area(box.right + 4, rect.top, rect.right, rect.bottom);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(textColor);
        dc->DrawText(text, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

namespace {
// The frame and inside shared by progress and value bars; returns the inside.
CRect DrawBarFrame(CDC* dc, CRect& rect, COLORREF frameColor, COLORREF backgroundColor)
{
    // Shrinks the caller's rect in place: 1 off the bottom, 1 off the left, 2 off the right. The
    // shadow-coloured frame follows the new edges.
    rect.bottom -= 1;
    rect.left += 1;
    rect.right -= 2;
    CPen frame(PS_SOLID, 1, frameColor);
    CPen* oldPen = dc->SelectObject(&frame);
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.right + 1, rect.bottom);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom);
    // The inside starts one pixel in from the frame's top and left. The black lines then drawn
    // along those edges give a sunken look.
    CRect inside(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
    dc->FillSolidRect(&inside, backgroundColor);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&black);
    dc->MoveTo(inside.left, inside.bottom);
    dc->LineTo(inside.left, inside.top);
    dc->LineTo(inside.right, inside.top);
    dc->SelectObject(oldPen);
    return inside;
}

void DrawBarText(CDC* dc, const CRect& rect, const CString& text, COLORREF color)
{
    // The label area is inset by one pixel on each side and one more at the top.
    CRect area = rect;
    area.DeflateRect(1, 1);
    area.top += 1;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    dc->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
}  // namespace

void CXListCtrl::DrawProgress(int, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor,
                              COLORREF barColor, CRect& rect, XLISTCTRL_CELL* records)
{
    const XLISTCTRL_CELL& cell = records[column];
    DrawBarFrame(dc, rect, m_crBtnShadow, backgroundColor);
    // A percentage of 0 or less draws only the empty frame, with no text.
    int percent = cell.nProgressPercent;
    if (percent <= 0)
        return;
    // A percentage past 100 fills the bar, never the cells beside it.
    int right = std::min<int>(rect.right, rect.left + 2 + (rect.right - rect.left - 2) * percent / 100);
    // The bar starts 2 pixels in. With the frame at 10..110, 50% gives a right edge of 10 + 2 + 98
    // * 50 / 100 = 61, and 150% gives 159, which is clamped to 110.
    dc->FillSolidRect(CRect(rect.left + 2, rect.top + 2, right, rect.bottom), barColor);
    if (cell.bShowProgressText) {
        CString text;
        // The default format turns 50 into "50%". A caller's format gets the percentage as an int.
        text.Format(cell.strProgressText.IsEmpty() ? "%d%%" : cell.strProgressText.GetString(), percent);
        DrawBarText(dc, rect, text, textColor);
    }
}

void CXListCtrl::DrawFloatBar(int, int column, CDC* dc, COLORREF, COLORREF backgroundColor, CRect& rect,
                              XLISTCTRL_CELL* records)
{
    const XLISTCTRL_CELL& cell = records[column];
    CRect inside = DrawBarFrame(dc, rect, m_crBtnShadow, backgroundColor);
    float value = cell.fBarValue, minimum = cell.fBarMin, maximum = cell.fBarMax;
    float span = maximum - minimum;
    // A value outside the range, or a span of 0 or less, draws no bar; its text is still drawn
    // below.
    if (minimum <= value && value <= maximum && span > 0) {
        int left = inside.left + 1;
        int width = inside.right - left;
        int at = left + static_cast<int>((value - minimum) * width / span);
        int from = left, to = at;
        // When the range straddles or touches zero, the bar grows from the zero point. With range
        // -1..1 and width 100, zero sits at left + 50. A value of 0.5 fills from there to left +
        // 75, -0.5 fills from left + 25 to zero, and 0 draws a one-pixel line at zero.
        if (!(minimum * maximum > 0)) {
            int zero = left - static_cast<int>(minimum * width / span);
            if (value > 0)
                from = zero, to = at;
            else if (value < 0)
                from = at, to = zero;
            else
                from = zero, to = zero + 1;
        }
        // Zero and positive values use crText, negative ones crText2. A wholly negative range,
        // like -5..-1, fills from the left in crText2.
        dc->FillSolidRect(CRect(from, inside.top + 1, to, inside.bottom), value >= 0 ? cell.crText : cell.crText2);
    }
    if (cell.bShowProgressText) {
        CString text;
        text.Format(cell.strBarFormat.IsEmpty() ? "%.3f" : cell.strBarFormat.GetString(), static_cast<double>(value));
        // -1 is the control's default colour, as in every colour setter.
        COLORREF color = cell.crBarText == static_cast<COLORREF>(-1) ? m_crWindowText : cell.crBarText;
        DrawBarText(dc, rect, text, color);
    }
}

void CXListCtrl::OnPaint()
{
    // For character set 128, the font is made once on the first paint and kept for the control's
    // life.
    if (m_cCharSet == kShiftJisCharSet) {
        if (!m_charSetFont.GetSafeHandle())
            m_charSetFont.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, kShiftJisCharSet, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nullptr);
        CFont* current = GetFont();
        // The font is sent only when the current one differs, so repeated paints don't resend it.
        // FALSE asks for no redraw from inside this paint.
        if (!current || current->GetSafeHandle() != m_charSetFont.GetSafeHandle())
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_charSetFont.GetSafeHandle()), FALSE);
    }
    // Default() runs the list view's own paint, which raises the custom-draw notifications above.
    Default();
    // The empty-list drawing goes on top of the list view's paint.
    if (CListCtrl::GetItemCount() == 0)
        PaintEmptyList();
}

void CXListCtrl::PaintEmptyList()
{
    CRect headerItem(0, 0, 0, 0);
    if (CHeaderCtrl* header = GetHeaderCtrl())
        header->GetItemRect(0, &headerItem);
    CRect client;
    GetClientRect(&client);
    // The area starts 10 pixels below the header's first item, or 10 from the top when there is no
    // header.
    CRect rect(client.left, headerItem.bottom + 10, client.right, client.bottom);
    CDC* dc = GetDC();
    if (!dc)
        return;
    // SaveDC and RestoreDC undo the font and colour changes before the device context is released.
    int saved = dc->SaveDC();
    dc->FillSolidRect(&rect, m_crWindow);
    dc->SetTextColor(m_crWindowText);
    dc->SetBkColor(m_crWindow);
    dc->SelectStockObject(ANSI_VAR_FONT);
    dc->DrawText("", 0, &rect, DT_CENTER | DT_WORDBREAK);
    dc->RestoreDC(saved);
    ReleaseDC(dc);
}
