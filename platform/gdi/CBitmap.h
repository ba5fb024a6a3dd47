/*
 * Wraps an HBITMAP in a CGdiObject: creation goes through CreateCompatibleBitmap, GetBitmap fills
 * a BITMAP by GetObject, and FromHandle maps a raw handle to its wrapper.
 */
#pragma once

#include "platform/gdi/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return ::GetObject(m_hObject, sizeof(BITMAP), bitmap); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) { return platform::gdi::WrapperOf<CBitmap>(bitmap); }
};
