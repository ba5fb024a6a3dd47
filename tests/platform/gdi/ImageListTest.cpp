// Image lists, icons and the drag image: cells cut from bitmaps, masks, draw modes.

#include <gtest/gtest.h>

#include "platform/gdi/ImageList.h"
#include "platform/gdi/RecordingDC.h"

using platform::gdi::CreateImageDC;

namespace {

// kMagenta is the colour key given to Add below, so pixels of exactly this colour become the
// masked part of a cell.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kMagenta = RGB(255, 0, 255),
                   kWhite = RGB(255, 255, 255), kGreen = RGB(0, 255, 0), kBlack = RGB(0, 0, 0);

// A bitmap of two 4x4 cells: red with a magenta top-left pixel, then blue.
HBITMAP TwoCells(HDC screen)
{
    // The bitmap is 8x4, so a 4x4 list cuts it into two cells: cell 0 is red and cell 1 is blue.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 4);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT left{0, 0, 4, 4}, right{4, 0, 8, 4};
    HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
    FillRect(mem, &left, red);
    FillRect(mem, &right, blue);
    // This is set after the fills so that it overwrites the red at (0,0); that pixel becomes the
    // masked corner of cell 0.
    SetPixel(mem, 0, 0, kMagenta);
    // The old bitmap goes back in before the DC is deleted, so the returned bitmap is no longer
    // selected into any DC.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(red);
    DeleteObject(blue);
    return bitmap;
}

// A 16x8 image DC painted white, so any pixel that a draw leaves alone reads back as kWhite.
struct Canvas {
    HDC dc = CreateImageDC(16, 8);
    Canvas()
    {
        RECT all{0, 0, 16, 8};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() { DeleteDC(dc); }
};

}  // namespace

TEST(ImageList, CellsMasksAndDrawModes)
{
    Canvas canvas;
    CImageList list;
    // ILC_MASK gives the list a mask, which the colour key in Add needs. The last two arguments
    // are the initial size and the growth step.
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2));
    HBITMAP bitmap = TwoCells(canvas.dc);
    // Add returns the index of the first new image. The 8-wide bitmap yields two images, so the
    // count is 2.
    EXPECT_EQ(list.Add(CBitmap::FromHandle(bitmap), kMagenta), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    // The cells are drawn after this point, so the list must hold pixels of its own rather than
    // the deleted bitmap.
    DeleteObject(bitmap);

    struct Case {
        UINT style;
        COLORREF background;
        COLORREF corner;  // the masked pixel
        COLORREF body;
    };
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // ILD_BLEND50 mixes the red body half and half with the highlight colour. Red has no green or
    // blue, so those two channels are halved. For a highlight of RGB(0, 120, 215) the result is
    // RGB(127, 60, 107).
    COLORREF blended = RGB((255 + GetRValue(highlight)) / 2, GetGValue(highlight) / 2, GetBValue(highlight) / 2);
    const Case cases[] = {
        {ILD_TRANSPARENT, CLR_NONE, kWhite, kRed},
        {ILD_NORMAL, kGreen, kGreen, kRed},      // the list's background fills the masked part
        {ILD_TRANSPARENT, kGreen, kWhite, kRed}, // transparent ignores it
        {ILD_MASK, CLR_NONE, kWhite, kBlack},
        {ILD_BLEND50, CLR_NONE, kWhite, blended},
    };
    for (const Case& c : cases) {
        Canvas target;
        list.SetBkColor(c.background);
        // The cell is drawn at (2,2), so canvas (2,2) is the masked corner and (4,4) lies in the
        // red body.
        ASSERT_TRUE(ImageList_Draw(list, 0, target.dc, 2, 2, c.style));
        EXPECT_EQ(GetPixel(target.dc, 2, 2), c.corner) << "style " << c.style;
        COLORREF body = GetPixel(target.dc, 4, 4);
        // Only red and blue are compared, within 2 levels, which allows for rounding in the blend.
        EXPECT_NEAR(GetRValue(body), GetRValue(c.body), 2) << "style " << c.style;
        EXPECT_NEAR(GetBValue(body), GetBValue(c.body), 2) << "style " << c.style;
    }
    // A clipping size draws only part of the cell.
    Canvas target;
    list.SetBkColor(CLR_NONE);
    // A width of 2 draws only the first two columns of blue cell 1, so x = 2 stays white.
    ImageList_DrawEx(list, 1, target.dc, 0, 0, 2, 4, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
    EXPECT_EQ(GetPixel(target.dc, 1, 1), kBlue);
    EXPECT_EQ(GetPixel(target.dc, 2, 1), kWhite);
    // Bad indexes and handles fail softly.
    EXPECT_FALSE(ImageList_Draw(list, 2, target.dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(nullptr, 0, target.dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 1);
}

TEST(ImageList, IconsRoundTripThroughTheList)
{
    Canvas canvas;
    HBITMAP color = TwoCells(canvas.dc);  // only the left 4x4 matters below
    HBITMAP mask = CreateCompatibleBitmap(canvas.dc, 8, 4);
    HDC mem = CreateCompatibleDC(canvas.dc);
    HGDIOBJ old = SelectObject(mem, mask);
    RECT all{0, 0, 8, 4};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A white mask pixel marks where the canvas shows through, as the white read at (1,1) below
    // expects.
    SetPixel(mem, 1, 1, kWhite);  // a transparent hole
    SelectObject(mem, old);
    DeleteDC(mem);

    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    // The icon takes the full 8x4 size of its colour bitmap.
    EXPECT_EQ(platform::gdi::IconSize(icon).cx, 8);
    Canvas target;
    EXPECT_TRUE(DrawIcon(target.dc, 0, 0, icon));
    EXPECT_EQ(GetPixel(target.dc, 2, 2), kRed);
    EXPECT_EQ(GetPixel(target.dc, 1, 1), kWhite);
    // (5,2) lies in the blue right half of the bitmap.
    EXPECT_EQ(GetPixel(target.dc, 5, 2), kBlue);

    CImageList list;
    list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
    EXPECT_EQ(list.Add(icon), 0);  // scaled into the cell: the hole stays transparent somewhere
    // ExtractIcon builds an icon at the cell size, which is why the width checked below is 4 and
    // not 8.
    HICON back = list.ExtractIcon(0);
    ASSERT_NE(back, nullptr);
    ICONINFO parts{};
    ASSERT_TRUE(GetIconInfo(back, &parts));
    BITMAP bm{};
    GetObject(parts.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    // GetIconInfo hands back bitmaps that the caller must delete.
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    EXPECT_TRUE(DestroyIcon(back));
    EXPECT_TRUE(DestroyIcon(icon));
    // Once the icon is destroyed, a second destroy and any draw with the stale handle both fail.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(target.dc, 0, 0, icon));
    DeleteObject(color);
    DeleteObject(mask);
}

TEST(ImageList, DragImageFollowsThePointerMinusTheHotSpot)
{
    CImageList list;
    list.Create(4, 4, ILC_COLOR24, 1, 1);
    // This gives the list one cell, so BeginDrag has an image 0 without a bitmap being added.
    ImageList_SetImageCount(list, 1);
    // This is a live reference, read again after each drag call.
    const auto& drag = platform::gdi::CurrentDragImage();
    EXPECT_FALSE(ImageList_DragMove(1, 1));  // nothing is being dragged
    // The hot spot is (2,3). The image stays hidden until DragEnter.
    ASSERT_TRUE(list.BeginDrag(0, CPoint(2, 3)));
    EXPECT_FALSE(drag.visible);
    // The handle is only compared back through drag.lock.
    HWND lock = reinterpret_cast<HWND>(0x1234);
    ASSERT_TRUE(ImageList_DragEnter(lock, 10, 10));
    EXPECT_TRUE(drag.visible);
    EXPECT_EQ(drag.lock, lock);
    CImageList::DragMove(CPoint(20, 30));
    // The position is the pointer minus the hot spot: (20 − 2, 30 − 3) = (18, 27).
    EXPECT_EQ(drag.position.x, 18);
    EXPECT_EQ(drag.position.y, 27);
    // This hides the image but does not end the drag, as the later dragging checks show.
    CImageList::DragShowNolock(FALSE);
    EXPECT_FALSE(drag.visible);
    CImageList::EndDrag();
    EXPECT_FALSE(drag.dragging);
    // The drag keeps its own copy: the source list may go while the image is dragged.
    list.BeginDrag(0, CPoint(0, 0));
    list.DeleteImageList();
    EXPECT_TRUE(drag.dragging);
    // The drag surface lives until EndDrag, not as long as the source list.
    EXPECT_NE(platform::gdi::DragImageSurface(), nullptr);
    CImageList::EndDrag();
    EXPECT_EQ(platform::gdi::DragImageSurface(), nullptr);
}
