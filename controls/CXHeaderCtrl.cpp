/*
 * Paints the header itself. Each paint fills the clip box with the face colour and draws the items
 * in display order: owner-drawn items go to DrawItem, the rest to DrawHeaderItem, which lays out
 * the image, the bitmap and the text, or draws vertical text. Colours come from the system and are
 * reloaded on a colour change. The image size is measured when an image list is set, and DrawImage
 * places images by it. The style setters store their value and invalidate the window if it exists.
 */
#include "controls/CXHeaderCtrl.h"

#include <algorithm>
#include <cstring>

#include "controls/CMemDC.h"
#include "platform/ui/CPaintDC.h"

namespace {
constexpr COLORREF kItemTextColor = RGB(0, 0, 255);
// Item texts longer than this many characters are cut when read back for painting.
constexpr int kMaxItemText = 80;
}  // namespace

IMPLEMENT_DYNCREATE(CXHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CXHeaderCtrl, CHeaderCtrl)
ON_MESSAGE(HDM_INSERTITEMA, OnInsertItem)
ON_MESSAGE(HDM_INSERTITEMW, OnInsertItem)
ON_MESSAGE(HDM_DELETEITEM, OnDeleteItem)
ON_MESSAGE(HDM_SETIMAGELIST, OnSetImageList)
ON_MESSAGE(HDM_LAYOUT, OnLayout)
ON_WM_PAINT()
ON_WM_SYSCOLORCHANGE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXHeaderCtrl::CXHeaderCtrl() { LoadColors(); }

CXHeaderCtrl::~CXHeaderCtrl() = default;

// Called by the constructor and again after every system colour change, so painting always uses
// the current button colours.
void CXHeaderCtrl::LoadColors()
{
    m_crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crFace = ::GetSysColor(COLOR_BTNFACE);
    m_crText = ::GetSysColor(COLOR_BTNTEXT);
}

LRESULT CXHeaderCtrl::OnInsertItem(WPARAM, LPARAM) { return Default(); }

LRESULT CXHeaderCtrl::OnDeleteItem(WPARAM, LPARAM) { return Default(); }

LRESULT CXHeaderCtrl::OnSetImageList(WPARAM, LPARAM lParam)
{
    IMAGEINFO info{};
    // Image 0 of the new list sets the size used for every image. If the query fails, for example
    // on an empty list, the old size stays.
    if (ImageList_GetImageInfo(reinterpret_cast<HIMAGELIST>(lParam), 0, &info)) {
        m_cxImage = info.rcImage.right - info.rcImage.left;
        m_cyImage = info.rcImage.bottom - info.rcImage.top;
    }
    return Default();
}

LRESULT CXHeaderCtrl::OnLayout(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (m_bStaticBorder && layout && layout->prc)
        layout->prc->right += 2 * ::GetSystemMetrics(SM_CXBORDER);
    return Default();
}

void CXHeaderCtrl::OnPaint()
{
    CPaintDC dc(this);
    // With double buffering, drawing goes to a CMemDC built on the paint DC rather than straight
    // to the screen.
    if (m_bDoubleBuffer) {
        CMemDC memDC(&dc);
        DoPaint(&memDC);
    } else {
        DoPaint(&dc);
    }
}

void CXHeaderCtrl::OnSysColorChange()
{
    CHeaderCtrl::OnSysColorChange();
    LoadColors();
}

// TRUE reports the background as handled; DoPaint fills the clip box itself.
BOOL CXHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXHeaderCtrl::DoPaint(CDC* dc)
{
    CRect clip;
    // Nothing is drawn when the clip box cannot be read or is empty.
    if (dc->GetClipBox(&clip) == ERROR || clip.IsRectEmpty())
        return;
    dc->FillSolidRect(&clip, m_crFace);

    CPen highlightPen(PS_SOLID, 1, m_crHighlight);
    CPen shadowPen(PS_SOLID, 1, m_crShadow);
    CPen* oldPen = dc->SelectObject(&shadowPen);
    CFont* font = GetFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkColor(m_crFace);
    dc->SetTextColor(m_crText);

    int count = GetItemCount();
    int summedWidth = 0;
    for (int order = 0; order < count; ++order) {
        // The loop walks the display order, so the items are drawn where the user has dragged
        // them.
        int index = OrderToIndex(order);
        char text[kMaxItemText + 1] = {};
        HDITEM item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
        item.pszText = text;
        // The buffer holds 81 characters, one more than kMaxItemText, and reserves the last for
        // the terminator.
        item.cchTextMax = sizeof text;
        GetItem(index, &item);
        // Every item's width is added, even for items skipped below, so the frame spans all items.
        // Example: widths 100 and 60 give a frame 160 wide.
        summedWidth += item.cxy;
        CRect rect;
        GetItemRect(index, &rect);
        // Items wholly outside the clip box are skipped.
        if (rect.right <= clip.left || rect.left >= clip.right)
            continue;
        if (item.fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_HEADER, static_cast<UINT>(GetDlgCtrlID()), static_cast<UINT>(index), ODA_DRAWENTIRE,
                               0, m_hWnd, dc->GetSafeHdc(), rect, 0};
            DrawItem(&dis);
        } else {
            // The text area is inset by the spacing on both sides and restored afterwards, so the
            // dividers use the full item edge.
            rect.DeflateRect(m_iSpacing, 0);
            DrawHeaderItem(dc, rect, &item, order);
            rect.InflateRect(m_iSpacing, 0);
        }
        // Dividers go between items only: a shadow line at right-1 and a highlight line at right,
        // inset 2 pixels top and bottom.
        if (order < count - 1) {
            dc->SelectObject(&shadowPen);
            dc->MoveTo(rect.right - 1, rect.top + 2);
            dc->LineTo(rect.right - 1, rect.bottom - 2);
            dc->SelectObject(&highlightPen);
            dc->MoveTo(rect.right, rect.top + 2);
            dc->LineTo(rect.right, rect.bottom - 2);
        }
    }
    if (summedWidth > 0) {
        CRect frame;
        GetClientRect(&frame);
        frame.right = frame.left + summedWidth;
        dc->Draw3dRect(&frame, m_crHighlight, m_crShadow);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
    // Putting back the old pen and font releases the local pens before they are destroyed.
    dc->SelectObject(oldPen);
}

void CXHeaderCtrl::DrawHeaderItem(CDC* dc, CRect rect, LPHDITEM item, int order)
{
    if (m_bVerticalText) {
        LOGFONT lf{};
        if (CFont* current = dc->GetCurrentFont())
            current->GetLogFont(&lf);
        lf.lfHeight = 12;
        lf.lfWidth = 0;
        // Escapement is given in tenths of a degree, so 900 turns the text to run upward.
        lf.lfEscapement = 900;
        lf.lfWeight = 100;
        std::strcpy(lf.lfFaceName, "Arial");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc->SelectObject(&font);
        CRect itemRect;
        GetItemRect(OrderToIndex(order), &itemRect);
        CString text(item->pszText ? item->pszText : "");
        CSize extent = dc->GetTextExtent(text);
        CFont smaller;
        // Text as long as the item's height or longer is measured again at height 8.
        if (extent.cx >= itemRect.Height()) {
            lf.lfHeight = 8;
            smaller.CreateFontIndirect(&lf);
            dc->SelectObject(&smaller);
            extent = dc->GetTextExtent(text);
        }
        CPoint centre = itemRect.CenterPoint();
        // Because the text is rotated, its width runs vertically. The start point is shifted by
        // half the height to the left and by half the width downward, which centres the text in
        // the item.
        dc->TextOut(centre.x - extent.cy / 2, centre.y + extent.cx / 2, text);
        dc->SelectObject(oldFont);
        return;
    }
    CBitmap* bitmap = nullptr;
    BITMAP info{};
    if ((item->fmt & HDF_BITMAP) && item->hbm) {
        bitmap = CBitmap::FromHandle(item->hbm);
        bitmap->GetBitmap(&info);
    }
    // The image takes the left side and the bitmap the right side of what remains; the text is
    // centred in the space left between them.
    if (int used = DrawImage(dc, rect, item, FALSE))
        rect.left += used + m_iSpacing;
    if (int used = DrawBitmap(dc, rect, item, bitmap, &info, TRUE))
        rect.right -= used + m_iSpacing;
    DrawText(dc, rect, item);
}

int CXHeaderCtrl::DrawImage(CDC* dc, CRect rect, LPHDITEM item, BOOL right)
{
    CImageList* images = GetImageList();
    // Image index 0 draws nothing, and neither does a missing list or a rectangle with no width.
    if (item->iImage == 0 || !images || !images->GetSafeHandle() || rect.Width() <= 0)
        return 0;
    CPoint at(right ? rect.right - m_cxImage : rect.left, rect.CenterPoint().y - m_cyImage / 2);
    COLORREF oldBackground = images->SetBkColor(dc->GetBkColor());
    // The image is drawn no wider than the rectangle, but the full image width is still returned.
    // Example: a 10-pixel rectangle with 16-pixel images draws 10 pixels and returns 16.
    images->DrawEx(dc, item->iImage, at, CSize(std::min(rect.Width(), m_cxImage), m_cyImage), CLR_DEFAULT,
                   CLR_DEFAULT, ILD_NORMAL);
    images->SetBkColor(oldBackground);
    return m_cxImage;
}

int CXHeaderCtrl::DrawBitmap(CDC* dc, CRect rect, LPHDITEM, CBitmap* bitmap, BITMAP* info, BOOL right)
{
    // A bitmap wider than the rectangle is not drawn at all and takes no space.
    if (!bitmap || !bitmap->GetSafeHandle() || info->bmWidth > rect.Width() || rect.Width() <= 0)
        return 0;
    CPoint at(right ? rect.right - info->bmWidth : rect.left, rect.CenterPoint().y - info->bmHeight / 2);
    CDC memDC;
    memDC.CreateCompatibleDC(dc);
    CBitmap* oldBitmap = memDC.SelectObject(bitmap);
    BOOL copied = dc->BitBlt(at.x, at.y, info->bmWidth, info->bmHeight, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(oldBitmap);
    // Space is claimed only if the copy succeeded.
    return copied ? info->bmWidth : 0;
}

void CXHeaderCtrl::DrawText(CDC* dc, CRect rect, LPHDITEM item)
{
    // The text colour stays blue after this call, overriding the colour that DoPaint set.
    dc->SetTextColor(kItemTextColor);
    // Text is drawn only when it was requested, flagged as a string and present, and only in a
    // rectangle with some width.
    if (rect.Width() > 0 && (item->mask & HDI_TEXT) && (item->fmt & HDF_STRING) && item->pszText)
        dc->DrawText(item->pszText, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

BOOL CXHeaderCtrl::SetVerticalText(BOOL vertical)
{
    m_bVerticalText = vertical;
    if (m_hWnd)
        Invalidate();
    return m_bVerticalText;
}

BOOL CXHeaderCtrl::SetStyleValue(int code, int value)
{
    switch (code) {
    case 1:
        m_iSpacing = value;
        break;
    case 2:
        // Example: a value of 0x000A0008 sets the width to 8 and the height to 10.
        m_cxArrow = LOWORD(value);
        m_cyArrow = HIWORD(value);
        break;
    case 3:
        m_bStaticBorder = value;
        break;
    case 4:
        m_nFourthOption = value;
        break;
    default:
        return FALSE;
    }
    // Any accepted code repaints the window if it exists; an unknown code changes nothing.
    if (m_hWnd)
        Invalidate();
    return TRUE;
}
