#pragma once
// The parameter records of the page printer. Each is filled by the caller and passed by value:
// the printer works on its own copy. Pointers are borrowed for one call; a null run record means
// no run block. Rectangles are in the page's logical units (0.01 mm, y growing upwards).

#include "platform/core/CString.h"
#include "runfile/DrkRecords.h"
#include "runfile/DrkRun.h"

class CDC;
class CFont;

// One run's channel table: each row is a sequence of tab-ended cells, one per channel.
struct PRINT_LINES
{
    enum Row
    {
        NAMES = 0,
        AT_START = 1,
        AT_60FT = 2,
        AT_330FT = 3,
        AT_660FT = 4,  // also the 1/8-mile, 500-ft and 150-m finish
        AT_1000FT = 5,
        AT_1320FT = 6,
        ROW_COUNT = 7,
    };
    CString rows[ROW_COUNT];
};

// What an analysis page or a run report prints above its body.
struct PRINT_PAGE
{
    CDC* dc = nullptr;  // null: nothing is drawn
    int left = 0;       // the header rectangle
    int top = 0;
    int right = 0;
    int bottom = 0;
    CString testName1;
    CString testName2;  // empty with one run
    const DRK_RUN* run1 = nullptr;
    const DRK_RUN* run2 = nullptr;
    const DRK_DESCRIPTION* testTexts1 = nullptr;  // vehicle, track and driver of the run's file
    const DRK_DESCRIPTION_EXT* championship1 = nullptr;
    const DRK_DESCRIPTION* testTexts2 = nullptr;
    const DRK_DESCRIPTION_EXT* championship2 = nullptr;
    CString leftLogo;   // picture files; a bare name is looked up in the program folder
    CString rightLogo;
    CString titleFirst;   // the title reads "<first> - <second>"
    CString titleSecond;
    CString spareText;  // not printed
    PRINT_LINES lines1;
    PRINT_LINES lines2;
    int vehicleType = 0;  // decides whether the shift and 1:1 lines print
};

// One run block of the page header.
struct PRINT_RUN_INFO
{
    CDC* dc = nullptr;
    int left = 0;  // the block's title line
    int top = 0;
    int right = 0;
    int bottom = 0;
    CString testName;
    CString secondText;  // not printed
    const DRK_RUN* run = nullptr;
    const DRK_DESCRIPTION* testTexts = nullptr;
    const DRK_DESCRIPTION_EXT* championship = nullptr;
    CFont* normalFont = nullptr;
    CFont* semiboldFont = nullptr;
    PRINT_LINES lines;
};

// The band at the foot of the page: the racing team's logo, name and information.
struct PRINT_HEADER
{
    CDC* dc = nullptr;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    CString pictureFile;
    CString secondText;  // the team's information
    CString firstText;   // the team's name
};
