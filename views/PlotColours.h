#pragma once
// The nine colours of an analysis view, held once for the screen and once for paper.

#include "platform/core/Types.h"

#include <array>

struct PlotColours
{
    COLORREF Background = 0xFFFFFF;
    COLORREF BG_0000_0060 = 0xF4F5F1; // backgrounds of the stretches between the time-slip marks
    COLORREF BG_0060_0330 = 0xEAEAEB;
    COLORREF BG_0330_0660 = 0xE0E2E3;
    COLORREF BG_0660_1000 = 0xD6D9DD;
    COLORREF BG_1000_1320 = 0xCCD0D8;
    COLORREF Grid = 0x969696;
    COLORREF Cursor = 0x000000;
    COLORREF ExtInfo = 0x0000FF;

    static constexpr int COUNT = 9;
    // The colours in their stored order, with the names the profile file gives them.
    std::array<COLORREF*, COUNT> Fields()
    {
        return {&Background, &BG_0000_0060, &BG_0060_0330, &BG_0330_0660, &BG_0660_1000,
                &BG_1000_1320, &Grid, &Cursor, &ExtInfo};
    }
    static constexpr std::array<const char*, COUNT> NAMES = {
        "Background", "BG_0000_0060", "BG_0060_0330", "BG_0330_0660", "BG_0660_1000",
        "BG_1000_1320", "Grid", "Cursor", "ExtInfo"};
};
