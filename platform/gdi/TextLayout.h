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

// Width of a line whose tabs stop every 8 average character widths (DT_EXPANDTABS).
int MeasureLine(std::string_view line, UINT flags, const TextMeasure& measure);

}  // namespace platform::gdi
