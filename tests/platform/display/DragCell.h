/*
 * Builds a one-image list for drag tests: a 6x6 red bitmap with a magenta top-left pixel, added
 * with magenta as its mask colour so that pixel turns transparent.
 */
#pragma once
// A 6x6 image list cell to drag: red, with its top-left pixel transparent.

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ImageList.h"

struct RedCell {
    CImageList list;
    RedCell()
    {
        list.Create(6, 6, ILC_COLOR24 | ILC_MASK, 1, 1);
        HDC screen = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 6, 6);
        HGDIOBJ old = SelectObject(screen, bitmap);
        RECT all{0, 0, 6, 6};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(screen, &all, red);
        SetPixel(screen, 0, 0, RGB(255, 0, 255));
        // The bitmap is deselected from the memory DC before it is handed to the list.
        SelectObject(screen, old);
        list.Add(CBitmap::FromHandle(bitmap), RGB(255, 0, 255));
        DeleteObject(red);
        DeleteObject(bitmap);
        DeleteDC(screen);
    }
};
