#pragma once
// Icons made in code for window tests.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Icon.h"

// A square icon of one colour with a transparent top-left pixel; the caller destroys it.
inline HICON SolidIcon(int size, COLORREF colour)
{
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP colourBits = CreateCompatibleBitmap(screen, size, size), mask = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(screen, colourBits);
    RECT all{0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(screen, &all, brush);
    SelectObject(screen, mask);
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(screen, 0, 0, RGB(255, 255, 255));
    SelectObject(screen, old);
    DeleteDC(screen);
    DeleteObject(brush);
    ICONINFO info{TRUE, 0, 0, mask, colourBits};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colourBits);
    return icon;
}
