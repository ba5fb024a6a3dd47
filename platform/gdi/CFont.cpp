#include "platform/gdi/CFont.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/CDC.h"

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc)
{
    LOGFONT lf{};
    lf.lfHeight = pointSize;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

// lfHeight comes in tenths of a point and becomes an em height in dc's logical units.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc)
{
    if (!logFont)
        return FALSE;
    LOGFONT lf = *logFont;
    HDC hdc = dc ? dc->m_hAttribDC : nullptr;
    int dpi = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    POINT p[2] = {{0, 0}, {0, MulDiv(lf.lfHeight, dpi, 720)}};
    if (hdc)
        ::DPtoLP(hdc, p, 2);
    lf.lfHeight = -std::abs(p[1].y - p[0].y);
    return CreateFontIndirect(&lf);
}
