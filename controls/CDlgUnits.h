#pragma once
// Conversions between dialog units and pixels: through a dialog's own font when a window is
// given, else through the system font's base units.

#include "platform/core/Geometry.h"
#include "platform/ui/WindowApi.h"

class CDlgUnits
{
public:
    explicit CDlgUnits(HWND dialog = nullptr);
    virtual ~CDlgUnits() = default;

    void ToPixels(LONG& x, LONG& y) const;
    void ToPixels(POINT& point) const { ToPixels(point.x, point.y); }
    void ToPixels(SIZE& size) const { ToPixels(size.cx, size.cy); }
    void ToPixels(RECT& rect) const;
    int ToPixelsX(int x) const;
    int ToPixelsY(int y) const;

    void FromPixels(LONG& x, LONG& y) const;
    void FromPixels(POINT& point) const { FromPixels(point.x, point.y); }
    void FromPixels(SIZE& size) const { FromPixels(size.cx, size.cy); }
    void FromPixels(RECT& rect) const;

private:
    int m_dlgBaseX = 0;  // the system font's, when no window
    int m_dlgBaseY = 0;
    HWND m_hWnd = nullptr;
};
