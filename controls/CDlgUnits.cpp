/*
 * Without a window, x is scaled by baseX/4 and y by baseY/8 from GetDialogBaseUnits; with a
 * window, MapDialogRect does the forward mapping and the reverse divides by the mapping of 1000
 * units.
 */
#include "controls/CDlgUnits.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Dialogs.h"

CDlgUnits::CDlgUnits(HWND dialog) : m_hWnd(dialog)
{
    if (!m_hWnd) {
        LONG units = ::GetDialogBaseUnits();
        m_dlgBaseX = LOWORD(units);
        m_dlgBaseY = HIWORD(units);
    }
}

void CDlgUnits::ToPixels(LONG& x, LONG& y) const
{
    if (m_hWnd) {
        RECT r{0, 0, x, y};
        ::MapDialogRect(m_hWnd, &r);
        x = r.right;
        y = r.bottom;
    } else {
        // With base units 8 and 16, 100 dialog units become 200 pixels on both axes.
        x = ::MulDiv(x, m_dlgBaseX, 4);
        y = ::MulDiv(y, m_dlgBaseY, 8);
    }
}

void CDlgUnits::ToPixels(RECT& rect) const
{
    // Each corner is converted on its own, so width and height come out rounded through both
    // corners.
    ToPixels(rect.left, rect.top);
    ToPixels(rect.right, rect.bottom);
}

int CDlgUnits::ToPixelsX(int x) const
{
    // The unused axis takes a zero placeholder so the shared conversion can run.
    LONG px = x, unused = 0;
    ToPixels(px, unused);
    return px;
}

int CDlgUnits::ToPixelsY(int y) const
{
    LONG unused = 0, py = y;
    ToPixels(unused, py);
    return py;
}

void CDlgUnits::FromPixels(LONG& x, LONG& y) const
{
    if (m_hWnd) {
        // Mapping 1000 units gives the window's scale: if 1000 units map to 1750 pixels, 350
        // pixels give 350 * 1000 / 1750 = 200 units.
        RECT r{0, 0, 1000, 1000};
        ::MapDialogRect(m_hWnd, &r);
        x = ::MulDiv(x, 1000, r.right);
        y = ::MulDiv(y, 1000, r.bottom);
    } else {
        x = ::MulDiv(x, 4, m_dlgBaseX);
        y = ::MulDiv(y, 8, m_dlgBaseY);
    }
}

void CDlgUnits::FromPixels(RECT& rect) const
{
    FromPixels(rect.left, rect.top);
    FromPixels(rect.right, rect.bottom);
}
