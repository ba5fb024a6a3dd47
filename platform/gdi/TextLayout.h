#pragma once
// DrawText's layout as a pure function: lines, their positions and the measured rectangle,
// in device pixels with y going down, from a width measure and the font's line metrics.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/GdiDefs.h"

namespace platform::gdi {

struct TextMeasure {
    std::function<int(std::string_view)> width;  // advance of a run without tabs
    int lineHeight = 0;                          // tmHeight
    int externalLeading = 0;
    int aveCharWidth = 0;
};

struct LaidOutLine {
    std::string text;    // prefixes resolved, tabs kept when expanded, "..." appended when cut
    int x = 0;
    int y = 0;           // top of the line
    int width = 0;
    int underlineFrom = -1, underlineTo = -1;  // pixel span of the mnemonic's underline, from x
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    RECT bounds{};       // the rectangle DT_CALCRECT answers
    int height = 0;      // DrawText's result
};

TextLayout LayoutText(std::string_view text, const RECT& rect, UINT flags, const TextMeasure& measure);

// The flags of a DrawText format. DT_TABSTOP puts the tab interval, in average character widths,
// into bits 8 to 15, so the flags kept there (DT_NOCLIP, DT_CALCRECT, DT_NOPREFIX, ...) are off.
UINT FlagsOf(UINT format);
// Pixels from one tab stop to the next under DT_EXPANDTABS: the interval DT_TABSTOP gives, else
// (or when it gives none) eight average character widths; 0 when tabs are not expanded.
int TabWidth(UINT format, int aveCharWidth);

// Width of a line with its tabs expanded as the format says.
int MeasureLine(std::string_view line, UINT format, const TextMeasure& measure);

}  // namespace platform::gdi
