/*
 * Creates a bitmap compatible with a CDC's output DC and attaches it.
 */
#include "platform/gdi/CBitmap.h"

#include "platform/gdi/CDC.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
