// The off-screen context: what reaches the target, and when nothing is buffered at all.

#include <gtest/gtest.h>

#include "controls/CMemDC.h"
#include "platform/gdi/Printing.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"

using namespace platform::gdi;

namespace {

// Plain white, used to show pixels of the target that nothing ever touched.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Set as the target's background colour; the buffer starts filled with it, so buffered but undrawn
// pixels come out in this colour and can be told apart from untouched white ones.
constexpr COLORREF kBackground = RGB(0, 0, 200);

// A 100 by 80 image context filled white with kBackground as its background colour, so every test
// can tell "left alone" (white) from "copied but undrawn" (background).
struct ImageTarget {
    ImageTarget()
    {
        dc.Attach(CreateImageDC(100, 80));
        dc.FillSolidRect(0, 0, 100, 80, kWhite);
        dc.SetBkColor(kBackground);
    }
    CDC dc;
};

}  // namespace

TEST(CMemDC, OnlyTheClipBoxReachesTheTargetAndStartsInItsBackground)
{
    ImageTarget target;
    // No area is passed to the CMemDC below, so this clip box, 10..60 by 10..50, is the area it
    // buffers.
    target.dc.IntersectClipRect(10, 10, 60, 50);
    {
        CMemDC mem(&target.dc);
        EXPECT_FALSE(mem.IsPrinting());
        EXPECT_NE(mem.m_hDC, target.dc.m_hDC);
        EXPECT_EQ(target.dc.GetPixel(20, 20), kWhite) << "nothing reaches the target before the end";
        // The fill covers x 0..35, so only x 10..35 lands inside the clip box; x 35..60 stays
        // undrawn and shows the background at the end.
        mem.FillSolidRect(0, 0, 35, 80, kRed);  // partly outside the clip box: that part is lost
    }
    // Reading pixels outside the clip region yields CLR_INVALID, so the clip is removed before the
    // checks.
    target.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(target.dc.GetPixel(20, 20), kRed);
    EXPECT_EQ(target.dc.GetPixel(45, 20), kBackground) << "undrawn parts show the background colour";
    EXPECT_EQ(target.dc.GetPixel(5, 20), kWhite) << "outside the clip box: untouched";
    EXPECT_EQ(target.dc.GetPixel(70, 20), kWhite);
    EXPECT_EQ(target.dc.GetPixel(20, 55), kWhite);
}

TEST(CMemDC, CopyFirstStartsFromTheTargetsPicture)
{
    ImageTarget target;
    target.dc.FillSolidRect(0, 0, 100, 80, kRed);
    CRect area(20, 20, 60, 60);
    {
        // The third argument starts the buffer from the target's current red picture instead of
        // the background colour.
        CMemDC mem(&target.dc, &area, TRUE);
        EXPECT_EQ(mem.GetBkMode(), TRANSPARENT);
        mem.FillSolidRect(30, 30, 10, 10, kWhite);
    }
    // (25,25) is inside the area but outside the white 30..40 square.
    EXPECT_EQ(target.dc.GetPixel(25, 25), kRed) << "the copied picture stays where nothing was drawn";
    EXPECT_EQ(target.dc.GetPixel(35, 35), kWhite);
}

TEST(CMemDC, AScaledMappingModeDrawsAsDirectDrawing)
{
    // The same drawing in 0.01 mm units is run once on the target and once through the buffer, so
    // any offset or scaling error shows as differing pixels.
    auto draw = [](CDC& dc) {
        dc.SetMapMode(MM_HIMETRIC);
        CBrush brush(RGB(0, 128, 0));
        CBrush* old = dc.SelectObject(&brush);
        dc.Rectangle(500, -500, 2000, -1500);  // 0.01 mm units, y up
        dc.SelectObject(old);
    };
    ImageTarget direct;
    draw(direct.dc);
    ImageTarget buffered;
    buffered.dc.SetMapMode(MM_HIMETRIC);
    CRect all(0, 0, 100, 80);
    // The whole 100 by 80 pixel image is turned into HIMETRIC units so the buffer covers all of
    // it.
    buffered.dc.DPtoLP(&all);
    // A white background makes the buffer's undrawn parts match the direct target's white fill.
    buffered.dc.SetBkColor(kWhite);
    {
        CMemDC mem(&buffered.dc, &all);
        draw(mem);
    }
    // Back to device units so GetPixel reads the same pixel on both.
    direct.dc.SetMapMode(MM_TEXT);
    buffered.dc.SetMapMode(MM_TEXT);
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            differing += direct.dc.GetPixel(x, y) != buffered.dc.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
    // A pixel inside the rectangle, so the match above cannot come from both images being blank.
    EXPECT_EQ(buffered.dc.GetPixel(40, 40), RGB(0, 128, 0));
}

TEST(CMemDC, OnAPrinterItBorrowsThePageAndDrawsStraightOntoIt)
{
    trov::test::TempFolder folder;
    std::string path = folder / "page.pdf";
    CDC printer;
    ASSERT_TRUE(printer.Attach(CreatePrinterDC(Paper::A4, false)));
    printer.m_bPrinting = TRUE;  // as the printing and preview paths set it
    DOCINFO info{sizeof(DOCINFO), "Page", path.c_str(), nullptr, 0};
    ASSERT_GT(printer.StartDoc(&info), 0);
    ASSERT_GT(printer.StartPage(), 0);
    CRect half(0, 0, 2480, 3508);
    {
        CMemDC mem(&printer, &half);
        EXPECT_TRUE(mem.IsPrinting());
        // Same handles: nothing is buffered; drawing goes straight to the page.
        EXPECT_EQ(mem.m_hDC, printer.m_hDC);
        EXPECT_EQ(mem.m_hAttribDC, printer.m_hAttribDC);
        mem.FillSolidRect(0, 0, 2480, 3508, RGB(0, 0, 0));
    }
    // The printer's context outlives the borrowing object.
    printer.FillSolidRect(2480, 3508, 100, 100, RGB(0, 0, 0));
    ASSERT_GT(printer.EndPage(), 0);
    ASSERT_GT(printer.EndDoc(), 0);
    printer.DeleteDC();

    std::vector<trov::test::GreyPage> pages = trov::test::RenderPdfPages(path, 20);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(pages[0].Mean(2, 2, 60, 100), 10.0) << "the quarter drawn through the object is black";
    EXPECT_GT(pages[0].Mean(100, 150, 160, 230), 245.0) << "the rest of the page stays white";
}
