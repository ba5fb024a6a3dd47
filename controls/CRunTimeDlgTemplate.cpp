/*
 * Converts a dialog's pixel rectangle into the system font's dialog units with a window-less
 * CDlgUnits, and stores style, extended style, position and size in the template header's short
 * fields.
 */
#include "controls/CRunTimeDlgTemplate.h"

#include "controls/CDlgUnits.h"

CRunTimeDlgTemplate::CRunTimeDlgTemplate(DWORD style, DWORD exStyle, const RECT& rect)
{
    m_block.header.style = style;
    m_block.header.dwExtendedStyle = exStyle;
    POINT place{rect.left, rect.top};
    SIZE size{rect.right - rect.left, rect.bottom - rect.top};
    CDlgUnits units;
    units.FromPixels(place);
    units.FromPixels(size);
    m_block.header.x = static_cast<short>(place.x);
    m_block.header.y = static_cast<short>(place.y);
    m_block.header.cx = static_cast<short>(size.cx);
    m_block.header.cy = static_cast<short>(size.cy);
}
