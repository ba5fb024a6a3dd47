// The recording target: what a paint issued, with its state, per DC.

#include <gtest/gtest.h>

#include "platform/gdi/RecordingDC.h"

using platform::gdi::RecordedOp;
using platform::gdi::RecordingDC;

// Only drawing calls become ops, which is why four remain; the map mode, pen and background mode
// travel as state on each later op.
TEST(RecordingDC, RecordsPrimitivesWithLogicalAndDeviceCoordinatesAndState)
{
    RecordingDC dc;
    dc.SetMapMode(MM_HIMETRIC);
    CPen pen(PS_DASHDOT, 0, RGB(1, 2, 3));
    dc.SelectObject(&pen);
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 0);
    // In MM_HIMETRIC 2540 units make one inch, 96 pixels here, and y points up, so the end at
    // -2540 lands 96 pixels down.
    dc.LineTo(2540, -2540);
    dc.Rectangle(0, 0, 254, -254);
    dc.TextOut(0, 0, CString("label"));

    const auto& ops = dc.GetRecorder().Ops();
    ASSERT_EQ(ops.size(), 4u);
    const RecordedOp& line = ops[1];
    EXPECT_EQ(line.name, "LineTo");
    EXPECT_EQ(line.args, (std::vector<LONG>{2540, -2540}));
    // The device list holds the start and end points, so index 1 is where the line ends.
    ASSERT_EQ(line.device.size(), 2u);
    EXPECT_EQ(line.device[1].x, 96);
    EXPECT_EQ(line.device[1].y, 96);
    EXPECT_EQ(line.state.penStyle, PS_DASHDOT);
    EXPECT_EQ(line.state.penColor, RGB(1, 2, 3));
    EXPECT_EQ(line.state.mapMode, MM_HIMETRIC);
    EXPECT_EQ(line.state.bkMode, TRANSPARENT);
    EXPECT_EQ(ops[2].device[1].x, 10);  // 254 units are 9.6 pixels
    EXPECT_EQ(ops[3].text, "label");
    EXPECT_EQ(dc.GetRecorder().Named("Rectangle").size(), 1u);
}

// A DC made compatible with the recording screen writes into the screen's recorder, tagging each
// op with its own DC id; selecting the bitmap in and out adds no op.
TEST(RecordingDC, CompatibleDCsRecordIntoTheSameRecorderUnderTheirOwnId)
{
    RecordingDC screen;
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap cache;
    cache.CreateCompatibleBitmap(&screen, 100, 50);
    CBitmap* old = memory.SelectObject(&cache);
    memory.FillSolidRect(0, 0, 100, 50, RGB(9, 9, 9));
    screen.BitBlt(0, 0, 100, 50, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);

    const auto& ops = screen.GetRecorder().Ops();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].name, "FillSolidRect");
    EXPECT_EQ(ops[1].name, "BitBlt");
    EXPECT_NE(ops[0].dc, ops[1].dc);
    EXPECT_EQ(ops[1].dc, 1);
}

TEST(RecordingDC, TeeDrawsAsWellAsRecords)
{
    RecordingDC dc({100, 40, true, true});
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    CFont font;
    font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&font);
    dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
    // With right and baseline alignment at (50, 30), "ab" advances 20, so its glyph boxes cover
    // columns 30 to 38 and 40 to 48, rows 15 to 29.
    dc.TextOut(50, 30, "ab");
    // Fake font: cell 20, ascent 15, advance 10; each glyph a box of 9 x 15 above the baseline.
    EXPECT_EQ(dc.GetPixel(30, 29), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(29, 29), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(48, 15), RGB(255, 0, 0));
    // Column 49 is the gap a 9-pixel box leaves inside its 10-pixel advance.
    EXPECT_EQ(dc.GetPixel(49, 15), RGB(255, 255, 255));
    // The baseline row itself stays blank because the boxes sit wholly above it.
    EXPECT_EQ(dc.GetPixel(40, 30), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(40, 14), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetTextExtent("abc").cx, 30);
}

TEST(RecordingDC, CanStandForADeviceWithoutBitmapCopies)
{
    RecordingDC screen;
    // Turning bitBlt off clears RC_BITBLT from RASTERCAPS.
    RecordingDC plotter({.bitBlt = false});
    EXPECT_EQ(screen.GetDeviceCaps(RASTERCAPS) & RC_BITBLT, RC_BITBLT);
    EXPECT_EQ(plotter.GetDeviceCaps(RASTERCAPS) & RC_BITBLT, 0);
}
