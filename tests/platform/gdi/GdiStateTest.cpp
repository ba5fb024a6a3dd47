// DC state: mapping modes, SaveDC/RestoreDC, clipping, object lifetimes, stale handles.

#include <gtest/gtest.h>

#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingDC.h"

using platform::gdi::CreateImageDC;

namespace {

// Owns one image DC of the given size for a test and deletes it when the test ends, so each test
// starts from the DC's default state.
struct ImageDC {
    explicit ImageDC(int w = 200, int h = 100) : dc(CreateImageDC(w, h, true)) {}
    ~ImageDC() { DeleteDC(dc); }
    HDC dc;
};

// Takes the point by value and converts it in place, so the caller's point is left unchanged.
POINT ToDevice(HDC dc, POINT p)
{
    LPtoDP(dc, &p, 1);
    return p;
}

}  // namespace

TEST(GdiMapping, ModesMapLogicalToDevice)
{
    ImageDC d;
    // MM_TEXT with origins: device = logical - window origin + viewport origin.
    SetWindowOrgEx(d.dc, 10, 20, nullptr);
    // With window origin (10, 20) and viewport origin (5, 5), logical (10, 20) lands on device (5,
    // 5), and (11, 22) lands on y = 22 - 20 + 5 = 7.
    SetViewportOrgEx(d.dc, 5, 5, nullptr);
    EXPECT_EQ(ToDevice(d.dc, {10, 20}).x, 5);
    EXPECT_EQ(ToDevice(d.dc, {11, 22}).y, 7);
    // Fixed modes ignore new extents.
    EXPECT_TRUE(SetWindowExtEx(d.dc, 7, 7, nullptr));
    EXPECT_EQ(ToDevice(d.dc, {11, 22}).y, 7);

    // MM_HIMETRIC: 2540 units are one inch (96 pixels), y up.
    SetWindowOrgEx(d.dc, 0, 0, nullptr);
    SetViewportOrgEx(d.dc, 0, 0, nullptr);
    SetMapMode(d.dc, MM_HIMETRIC);
    // The y axis points up, so logical -2540 lands 96 pixels below the origin.
    POINT p = ToDevice(d.dc, {2540, -2540});
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 96);
    POINT back{96, 96};
    DPtoLP(d.dc, &back, 1);
    EXPECT_EQ(back.x, 2540);
    EXPECT_EQ(back.y, -2540);

    // MM_ANISOTROPIC: free extents; MM_ISOTROPIC keeps units square.
    SetMapMode(d.dc, MM_ANISOTROPIC);
    SetWindowExtEx(d.dc, 1000, 1000, nullptr);
    SetViewportExtEx(d.dc, 200, -100, nullptr);
    // With the mapping 1000 to (200, -100), x is 500 * 200 / 1000 = 100 and y is 500 * -100 / 1000
    // = -50.
    p = ToDevice(d.dc, {500, 500});
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, -50);
    SetMapMode(d.dc, MM_ISOTROPIC);
    SetWindowExtEx(d.dc, 1000, 1000, nullptr);
    SetViewportExtEx(d.dc, 200, 100, nullptr);
    SIZE ext;
    // MM_ISOTROPIC keeps the smaller scale on both axes: 200/1000 and 100/1000 become 100/1000
    // each, so the extent reads back as (100, 100).
    GetViewportExtEx(d.dc, &ext);
    EXPECT_EQ(ext.cx, 100);
    EXPECT_EQ(ext.cy, 100);
}

TEST(GdiState, SaveDCRestoresTheWholeStateByLevel)
{
    ImageDC d;
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    int level1 = SaveDC(d.dc);
    SetTextColor(d.dc, RGB(1, 2, 3));
    SetMapMode(d.dc, MM_HIMETRIC);
    SelectObject(d.dc, red);
    IntersectClipRect(d.dc, 0, 0, 100, -100);
    int level2 = SaveDC(d.dc);
    EXPECT_EQ(level2, level1 + 1);
    SetBkMode(d.dc, TRANSPARENT);
    // -1 pops only the newest save. The background mode set after level2 is undone, but the
    // mapping mode set before level2 stays.
    EXPECT_TRUE(RestoreDC(d.dc, -1));
    EXPECT_EQ(GetBkMode(d.dc), OPAQUE);
    EXPECT_EQ(GetMapMode(d.dc), MM_HIMETRIC);
    // Going back to level1 undoes every change made since the first save: the default text colour,
    // MM_TEXT, the stock pen and the full 200-pixel clip.
    EXPECT_TRUE(RestoreDC(d.dc, level1));
    EXPECT_EQ(GetTextColor(d.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(d.dc), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(d.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    RECT box;
    EXPECT_EQ(GetClipBox(d.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 200);
    EXPECT_FALSE(RestoreDC(d.dc, 1));  // nothing saved any more
    DeleteObject(red);
}

TEST(GdiState, ClipBoxIsLogicalAndNotNormalised)
{
    ImageDC d(200, 100);
    SetMapMode(d.dc, MM_HIMETRIC);
    RECT box;
    GetClipBox(d.dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    // 200 * 2540 / 96 is 5291.67, which rounds to 5292, and 100 px gives 2645.8, which rounds to
    // 2646.
    EXPECT_EQ(box.right, 5292);    // 200 px
    EXPECT_EQ(box.bottom, -2646);  // 100 px, y up
    SetMapMode(d.dc, MM_TEXT);
    // Cutting a hole out of a rectangle leaves a region that is not a single rectangle.
    EXPECT_EQ(ExcludeClipRect(d.dc, 10, 10, 20, 20), COMPLEXREGION);
    FillRect(d.dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT all{0, 0, 200, 100};
    FillRect(d.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(d.dc, 15, 15), CLR_INVALID);  // GetPixel reads inside the clip only
    SelectClipRgn(d.dc, nullptr);
    EXPECT_EQ(GetPixel(d.dc, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(d.dc, 15, 15), RGB(255, 255, 255));  // excluded area kept its pixels
}

TEST(GdiObjects, DeletingASelectedObjectWaitsForItsRelease)
{
    ImageDC d;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(d.dc, pen);
    // DeleteObject succeeds at once, but the pen is freed only when it is deselected at the next
    // line but one.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);  // still selected, still drawing
    MoveToEx(d.dc, 0, 0, nullptr);
    LineTo(d.dc, 3, 0);
    EXPECT_EQ(GetPixel(d.dc, 1, 0), RGB(0, 0, 255));
    SelectObject(d.dc, old);
    // Once deselected, the deferred delete takes effect and the handle no longer names an object.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SelectObject(d.dc, pen), nullptr);  // stale handles fail softly

    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects never go
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}

TEST(GdiObjects, BitmapsLiveInOneMemoryDCAtATimeAndOutliveIt)
{
    ImageDC screen;
    HDC memory = CreateCompatibleDC(screen.dc);
    BITMAP bm;
    GetObject(GetCurrentObject(memory, OBJ_BITMAP), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);  // a new memory DC holds a 1x1 bitmap
    HBITMAP bitmap = CreateCompatibleBitmap(screen.dc, 30, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HDC other = CreateCompatibleDC(screen.dc);
    // The bitmap is still selected into the first memory DC, so the second DC refuses it.
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    RECT r{0, 0, 30, 20};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &r, red);
    SelectObject(memory, old);
    DeleteDC(memory);
    // The bitmap keeps its pixels across DCs, as a cache between paints does.
    SelectObject(other, bitmap);
    // Selecting works only now, after the bitmap has been deselected and its first DC deleted.
    EXPECT_EQ(GetPixel(other, 29, 19), RGB(255, 0, 0));
    EXPECT_TRUE(BitBlt(screen.dc, 100, 50, 30, 20, other, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(screen.dc, 100, 50), RGB(255, 0, 0));
    // The copy spans x 100 to 129, so x 130 lies just outside it and keeps the white background.
    EXPECT_EQ(GetPixel(screen.dc, 130, 50), RGB(255, 255, 255));
    DeleteDC(other);
    DeleteObject(bitmap);
    DeleteObject(red);
    // The handle of a deleted DC is stale, so queries return error values instead of crashing.
    EXPECT_EQ(GetTextColor(other), CLR_INVALID);
    EXPECT_FALSE(LineTo(other, 1, 1));
}

TEST(GdiObjects, WrappersSelectAndRestoreThroughTemporaryObjects)
{
    ImageDC d;
    CDC* dc = CDC::FromHandle(d.dc);
    CPen pen(PS_DOT, 1, RGB(1, 1, 1));
    CPen* old = dc->SelectObject(&pen);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
    // The stock pen came back as a temporary wrapper, while selecting it again returns the
    // caller's own CPen.
    EXPECT_EQ(dc->SelectObject(old), &pen);  // the permanent wrapper comes back
    // Detach releases the wrapper's hold on the handle before the temporary wrappers are cleared.
    // ImageDC still deletes the DC itself.
    dc->Detach();
    CDC::DeleteTempMap();
    platform::gdi::DeleteTemporaryObjects();
}
