#pragma once
// Lays out and draws the printed analysis page around its graph: the header with the title, two
// logos and a framed block per shown run (test data, time slip, speeds and channel values at the
// time-slip marks), and the footer band with the racing team's logo, name and information. The
// run manager's run report uses the same printer with the report flag (title and logos only).
//
// The DC is in MM_HIMETRIC: y grows upwards, so every height (bottom - top) is negative and going
// down the page means a smaller y. Made on the stack for one print; it keeps nothing between calls.

#include "platform/core/Geometry.h"
#include "runinfo/CUtilityRun.h"
#include "views/PagePrintRecords.h"

class CDC;
class CFont;

class CRunPagePrinter : public CUtilityRun
{
public:
    CRunPagePrinter() = default;
    ~CRunPagePrinter() = default;

    // Splits a page into header, body and footer with side margins; the short header is the run
    // report's.
    void ComputePageLayout(CRect page, CRect& header, CRect& body, CRect& footer, BOOL shortHeader);
    // A 5-unit black frame through the four sides.
    void DrawFrame(CDC* dc, int left, int top, int right, int bottom);
    // Title, logos (on devices that copy bitmaps) and, unless printing a report, the run blocks
    // with frame and shadow. Returns the header rectangle, its bottom lowered below the lowest
    // run block's shadow when a block reaches further down.
    CRect PrintPage(PRINT_PAGE page, int raceLengthType, BOOL report);
    // One run block; frame receives the rectangle to frame around it.
    void PrintRunInfo(PRINT_RUN_INFO info, int raceLengthType, int vehicleType, CRect& frame);
    // The footer band: the team's name and information beside its logo.
    void PrintHeader(PRINT_HEADER header);

    // The fixed texts of a run file's blocks as printed: within their fields, from Windows-1252;
    // a championship field left at its filler byte is empty.
    static CString TestText(const char (&field)[40]);
    static CString ChampionshipText(const DRK_DESCRIPTION_EXT* championship);

private:
    // Draws a picture file into a rectangle, stretched or with its aspect kept, when the device can
    // copy bitmaps and the file loads.
    void DrawPicture(CDC* dc, const CString& file, const CRect& target, bool keepAspect);
};
