#pragma once
// Lines in many colours drawn in one call: the graphs' traces coloured by a second channel.

#include "platform/gdi/Gdi.h"

namespace platform::gdi {
// Polylines one after another (counts[i] points each), each drawn with a PS_INSIDEFRAME pen of
// the width in colours[i]: the picture of making, selecting and deleting such a pen for each.
// On an image surface, where such a pen's pixels are exact, the polylines are rasterised
// together and every pixel is written once, in the colour of the last polyline over it.
BOOL PolylinesInColours(HDC dc, const POINT* points, const int* counts, const COLORREF* colours, int polylines,
                        int width);
}  // namespace platform::gdi
